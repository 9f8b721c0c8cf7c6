#pragma once

#include "gui_objects/Input.h"
#include "kzcore/Event.h"
#include "scene/Vocabulary.h"

namespace kz::openscenegraph {

class OsgSceneClient;
struct OsgSceneClientImpl;

/// Where a client's events arrive, on the host's thread. It passes them on to the client, its listeners and
/// the host's sink, with scene-node ids turned into the objects that own them.
class OsgEventExecutionContext final : public EventExecutionContext, public gui_objects::EventSink {
public:
    OsgEventExecutionContext(OsgSceneClient& client, OsgSceneClientImpl& state)
        : client_(client), state_(state) {}

    [[gnu::format(printf, 2, 3)]] void printf(const char* format, ...) override;
    gui_objects::EventSink* getEventSink() override { return this; }
    void setWindowBounds(const gui_objects::Rectangle2i& bounds) override;
    void setScreenSize(int width, int height, int resolution) override;
    void enableWebOutput(int value) override;
    void markTokenReady(Cookie token, vy::ArrayPtr data) override;
    void markTokenReady(Cookie token) override;
    void processRenderStatistics(const RenderStatistics& statistics) override;
    /// Listeners learn only that rendering failed, and for which object; the event itself reports why.
    void processException(const RenderingException& exception) override;
    void reportDebugInfo(const std::string& channel, vy::ArrayPtr lines) override;

    void buttonDown(const UI_EventRecord& record) override;
    void buttonUp(const UI_EventRecord& record) override;
    void buttonMotion(const UI_EventRecord& record) override;
    void keyDown(const UI_EventRecord& record) override;
    void keyUp(const UI_EventRecord& record) override;
    void sceneNodeHit(const gui_objects::HitTestResult& result, const UI_EventRecord& record) override;
    void sceneNodeEnter(Cookie sceneNodeId) override;
    void sceneNodeExit(Cookie sceneNodeId) override;

private:
    UI_EventRecord withHitObject(UI_EventRecord record) const;

    OsgSceneClient& client_;
    OsgSceneClientImpl& state_;
};

} // namespace kz::openscenegraph
