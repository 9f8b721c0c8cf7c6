// The listeners and debug channels of `OsgSceneClient`.

#include "client/ClientExceptions.h"
#include "client/OsgSceneClientImpl.h"
#include "protocol/Commands.h"

namespace kz::openscenegraph {
namespace {

constexpr const char* clientChannel = "client";

} // namespace

void OsgSceneClient::addRenderStatisticsListener(RenderStatisticsListener* listener) {
    state_->log.writeLine("addRenderStatisticsListener(", listener, ")");
    if (!state_->statisticsListeners.add(listener))
        throw StatisticsListenerException();
    if (state_->statisticsListeners.size() == 1)
        send<SetCollectStatisticsEnabledCommand>(true);
}

void OsgSceneClient::removeRenderStatisticsListener(RenderStatisticsListener* listener) {
    state_->log.writeLine("removeRenderStatisticsListener(", listener, ")");
    if (!state_->statisticsListeners.remove(listener))
        throw StatisticsListenerException();
    if (state_->statisticsListeners.size() == 0)
        send<SetCollectStatisticsEnabledCommand>(false);
}

void OsgSceneClient::addRenderExceptionListener(RenderExceptionListener* listener) {
    state_->log.writeLine("addRenderExceptionListener(", listener, ")");
    state_->exceptionListeners.add(listener);
}

void OsgSceneClient::removeRenderExceptionListener(RenderExceptionListener* listener) {
    state_->log.writeLine("removeRenderExceptionListener(", listener, ")");
    if (!state_->exceptionListeners.remove(listener))
        throw StatisticsListenerException();
}

void OsgSceneClient::addDebugLogListener(DebugLogListener* listener) {
    state_->log.writeLine("addDebugLogListener(", listener, ")");
    if (!state_->debugLogListeners.add(listener))
        throw DebugLogListenerException();
}

void OsgSceneClient::removeDebugLogListener(DebugLogListener* listener) {
    state_->log.writeLine("removeDebugLogListener(", listener, ")");
    if (!state_->debugLogListeners.remove(listener))
        throw DebugLogListenerException();
}

void OsgSceneClient::addEnableWebOutputListener(WebOutputListener* listener) {
    state_->log.writeLine("addEnableWebOutputListener(", listener, ")");
    state_->webOutputListener = listener;
}

void OsgSceneClient::removeEnableWebOutputListener(WebOutputListener* listener) {
    state_->log.writeLine("removeEnableWebOutputListener(", listener, ")");
    if (state_->webOutputListener == listener)
        state_->webOutputListener = nullptr;
}

void OsgSceneClient::enableDebugLog(const std::string& channel, const std::string& state) {
    const bool on = state != "off";
    const std::string fileName = on && state != "on" ? state : std::string();
    if (channel != clientChannel)
        return send<EnableDebugLogCommand>(channel, on, fileName);

    io_utils::DebugLogger& log = state_->log;
    if (!on && log.enabled())
        if (const std::vector<std::string> lines = log.getContents(); !lines.empty())
            state_->eventContext.reportDebugInfo(channel, io_utils::convertStringsToCellArray(lines));
    log.setFilename(fileName);
    log.enableLogging(on);
}

} // namespace kz::openscenegraph
