/*
 * Connects a canvas with its scene server: drawing, painting and commands go in, and what happens
 * on the canvas goes out as events. resize() only stores the viewport, which draw() and paint()
 * hand to the server before each frame. Requests for text bounds wait in a queue under a mutex,
 * from which computeTextLogicalBounds() answers them one at a time.
 */
#include "server/OsgSceneServerProxy.h"

#include "kzcore/CoreEvents.h"
#include "protocol/Events.h"
#include "scene/JavaLookup.h"
#include "scene/RenderingExceptions.h"
#include "scene/ScopeExit.h"
#include "scene/Vocabulary.h"

namespace kz {

using namespace openscenegraph;
using Orvanta::System::Level;

void OsgSceneServerProxy::draw(unsigned contextId, bool flipY, double scaleX, double scaleY) {
    if (viewport_.isEmpty())
        return;
    server_.setViewport(viewport_);
    server_.cullAndDraw(contextId, flipY, scaleX, scaleY);
}

void OsgSceneServerProxy::paint(gui_objects::Draw2D& surface, bool clearBackground) {
    if (viewport_.isEmpty())
        return;
    server_.setViewport(viewport_);
    server_.cullAndPaint(surface, clearBackground);
}

void OsgSceneServerProxy::resize(int x, int y, int width, int height) {
    // Negative sizes are dropped and the former viewport stays. A size of zero is stored and sent.
    if (width < 0 || height < 0)
        return;
    viewport_ = gui_objects::Rectangle2i::fromSize(x, y, width, height);
    send<ResizeEvent>(viewport_);
    // Tried at each resize until it succeeds: the flag is set only after the event is sent, so
    // zeros or a failed lookup leave it for the next resize.
    if (!screenSizeReported_)
        reportScreenSize();
}

void OsgSceneServerProxy::reportScreenSize() try {
    const auto [width, height, resolution] = getScreenInfo();
    if (width == 0 || height == 0 || resolution == 0)
        return;
    send<ScreenSizeEvent>(width, height, resolution);
    screenSizeReported_ = true;
} catch (const ClassNotFoundException&) {
    send<ExceptionEvent>(JavaInterfaceException());
} catch (const MethodNotFoundException&) {
    send<ExceptionEvent>(JavaInterfaceException());
}

void OsgSceneServerProxy::executeCommand(int clientId, Command& command) {
    try {
        // Only a lack of memory is handled here; any other exception reaches the caller.
        server_.executeCommand(clientId, command);
    } catch (const std::bad_alloc&) {
        reportPeerError(true, "KORVAX::NoMem", "Out of Memory");
    }
}

void OsgSceneServerProxy::notifySceneNodeHit(const gui_objects::HitTestResult& result,
                                             const UI_EventRecord& record) {
    // Checked first because hit 0 is read below; further hits are not reported.
    if (result.getNumHits() > 0)
        send<SceneNodeHitEvent>(result.getHit(0), result.getIntersectionPoint(0), record);
}

void OsgSceneServerProxy::notifySceneNodeEnter(Cookie sceneNodeId) {
    send<SceneNodeEnterEvent>(sceneNodeId);
}

void OsgSceneServerProxy::notifySceneNodeExit(Cookie sceneNodeId) {
    send<SceneNodeExitEvent>(sceneNodeId);
}

void OsgSceneServerProxy::postUIEvent(const UI_EventRecord& record) {
    send<UIEvent>(record);
}

void OsgSceneServerProxy::enableWebOutput(int value) {
    send<EnableWebOutputEvent>(value);
}

void OsgSceneServerProxy::reportPeerError(bool isError, const std::string& identifier,
                                          const std::string& text) {
    server_.reportPeerError(isError ? Level::Error : Level::Warning, identifier, text);
}

gui_objects::Rectangle2d
OsgSceneServerProxy::getTextLogicalBounds(const gui_objects::font::TextBoundsRequest& request) {
    // Lives on this stack frame while the queue holds its address. The rectangle given here is
    // what the caller gets if nobody has answered when the request returns.
    TextBoundsQuery query{request, {0, 0, 1, 1}};
    {
        // Takes the query off the queue even if the request throws, so that no dangling pointer
        // stays behind. If it was already answered, nothing is left to erase.
        const ScopeExit withdraw([&] {
            const std::lock_guard lock(textBoundsMutex_);
            std::erase(textBoundsQueries_, &query);
        });
        {
            // Held for the insertion only, so that computeTextLogicalBounds() can take the mutex
            // during the request.
            const std::lock_guard lock(textBoundsMutex_);
            textBoundsQueries_.push_back(&query);
        }
        requestTextLogicalBounds();
    }
    return query.answer;
}

void OsgSceneServerProxy::computeTextLogicalBounds() {
    // Held until the answer is written: a caller that gives up must wait for the mutex in its
    // withdrawal, so its query cannot vanish during the computation.
    const std::lock_guard lock(textBoundsMutex_);
    if (textBoundsQueries_.empty())
        return;
    TextBoundsQuery& query = *textBoundsQueries_.front();
    // Removed before the computation, so a query whose computation throws is not tried again and
    // keeps its preset answer.
    textBoundsQueries_.pop_front();
    query.answer = server_.getTextLogicalBoundsBackEnd(query.request);
}

} // namespace kz
