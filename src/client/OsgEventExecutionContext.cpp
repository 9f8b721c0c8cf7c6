#include "client/OsgEventExecutionContext.h"

#include "client/ClientExceptions.h"
#include "client/OsgSceneClientImpl.h"
#include "services/System.h"

namespace kz::openscenegraph {

void OsgEventExecutionContext::printf(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    tqVprintf(format, arguments);
    va_end(arguments);
}

void OsgEventExecutionContext::setWindowBounds(const gui_objects::Rectangle2i& bounds) {
    client_.setWindowBounds(bounds);
    state_.sink.resized(bounds);
}

void OsgEventExecutionContext::setScreenSize(int, int, int resolution) {
    client_.setScreenResolution(resolution);
}

void OsgEventExecutionContext::enableWebOutput(int value) {
    if (state_.webOutputListener)
        state_.webOutputListener->onEnableWebOutput(value);
}

void OsgEventExecutionContext::markTokenReady(Cookie token, vy::ArrayPtr data) {
    client_.markTokenReady(token, std::move(data));
}

void OsgEventExecutionContext::markTokenReady(Cookie token) {
    client_.markTokenReady(token);
}

void OsgEventExecutionContext::processRenderStatistics(const RenderStatistics& statistics) {
    state_.log.writeLine("processRenderStatistics");
    state_.statisticsListeners.notify(&RenderStatisticsListener::onStatistics, statistics);
}

void OsgEventExecutionContext::processException(const RenderingException& exception) {
    if (const ombix::COSInterfacePtr owner = client_.getPeerOwner(exception.getCookie())) {
        state_.log.writeLine("processSceneNodeException");
        state_.exceptionListeners.notify(&RenderExceptionListener::onSceneNodeException,
                                         SceneNodeException(owner, RenderingMsgException()));
    } else {
        state_.log.writeLine("processOtherException");
        state_.exceptionListeners.notify(&RenderExceptionListener::onOtherException, RenderingMsgException());
    }
}

void OsgEventExecutionContext::reportDebugInfo(const std::string& channel, vy::ArrayPtr lines) {
    state_.log.writeLine("reportDebugInfo");
    state_.debugLogListeners.notify(&DebugLogListener::onDebugLog, channel,
                                    std::shared_ptr<const vyArray>(std::move(lines)));
}

UI_EventRecord OsgEventExecutionContext::withHitObject(UI_EventRecord record) const {
    if (const gui_objects::HitTestResult& result = record.getHitTestResult(); result.getNumHits() == 1)
        record.setHitTestObject(client_.getPeerOwner(result.getHit(0)));
    return record;
}

void OsgEventExecutionContext::buttonDown(const UI_EventRecord& record) {
    state_.sink.buttonDown(withHitObject(record));
}

void OsgEventExecutionContext::buttonUp(const UI_EventRecord& record) {
    state_.sink.buttonUp(withHitObject(record));
}

void OsgEventExecutionContext::buttonMotion(const UI_EventRecord& record) {
    state_.sink.buttonMotion(withHitObject(record));
}

void OsgEventExecutionContext::keyDown(const UI_EventRecord& record) {
    state_.sink.keyDown(record);
}

void OsgEventExecutionContext::keyUp(const UI_EventRecord& record) {
    state_.sink.keyUp(record);
}

void OsgEventExecutionContext::sceneNodeHit(const gui_objects::HitTestResult& result,
                                            const UI_EventRecord& record) {
    if (result.getNumHits() == 1)
        state_.sink.sceneNodeHit(client_.getPeerOwner(result.getHit(0)), result.getIntersectionPoint(0),
                                 record);
}

void OsgEventExecutionContext::sceneNodeEnter(Cookie sceneNodeId) {
    if (const ombix::COSInterfacePtr owner = client_.getPeerOwner(sceneNodeId))
        state_.sink.sceneNodeEnter(owner);
}

void OsgEventExecutionContext::sceneNodeExit(Cookie sceneNodeId) {
    if (const ombix::COSInterfacePtr owner = client_.getPeerOwner(sceneNodeId))
        state_.sink.sceneNodeExit(owner);
}

} // namespace kz::openscenegraph
