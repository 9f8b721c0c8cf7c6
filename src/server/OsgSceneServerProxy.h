#pragma once

#include "server/OsgSceneServer.h"

#include <deque>

namespace kz {

/// Owns the server of a canvas. It turns the canvas's calls into the server's, and what the canvas reports
/// into events for the primary client. A subclass for each kind of canvas carries calls the other way.
class OsgSceneServerProxy : public gui_objects::scene_server::SceneServerProxy {
public:
    void restart(unsigned contextId, bool force) override { server_.restartOSG(contextId, force); }
    /// Both do nothing while the viewport is empty.
    void draw(unsigned contextId, bool flipY, double scaleX, double scaleY) override;
    void paint(gui_objects::Draw2D& surface, bool clearBackground) override;
    /// A negative size is ignored.
    void resize(int x, int y, int width, int height) override;
    void setTileRectangles(const gui_objects::Rectangle2d& tile,
                           const gui_objects::Rectangle2d& outputArea) override {
        server_.setTileRectangles(tile, outputArea);
    }
    void clearTileRectangles() override { server_.clearTileRectangles(); }
    void beginFrame() override { server_.beginFrame(); }
    void endFrame() override { server_.endFrame(); }

    void executeCommand(int clientId, Command& command) override;

    gui_objects::HitTestResult hitTest(int x, int y) override { return server_.hitTestPoint(x, y); }
    void notifySceneNodeHit(const gui_objects::HitTestResult& result, const UI_EventRecord& record) override;
    void notifySceneNodeEnter(gui_objects::Cookie sceneNodeId) override;
    void notifySceneNodeExit(gui_objects::Cookie sceneNodeId) override;
    void postUIEvent(const UI_EventRecord& record) override;
    void enableWebOutput(int value) override;
    void reportPeerError(bool isError, const std::string& identifier, const std::string& text) override;

    /// The unit square when the canvas does not answer.
    gui_objects::Rectangle2d
    getTextLogicalBounds(const gui_objects::font::TextBoundsRequest& request) override;
    void computeTextLogicalBounds() override;

    SceneServerFrontEnd* getServer() override { return &server_; }
    SceneServerBackEnd* getBackEnd() override { return &server_; }

protected:
    /// Has the canvas call `computeTextLogicalBounds` once, and waits for that.
    virtual void requestTextLogicalBounds() = 0;

    openscenegraph::OsgSceneServer& getOsgServer() { return server_; }

private:
    struct TextBoundsQuery {
        const gui_objects::font::TextBoundsRequest& request;
        gui_objects::Rectangle2d answer;
    };

    template <class EventClass, class... Fields>
    void send(const Fields&... fields) {
        server_.sendEventToClient(primaryClientId, std::make_unique<EventClass>(fields...));
    }
    void reportScreenSize();

    gui_objects::Rectangle2i viewport_{0, 0, 560, 420};
    openscenegraph::OsgSceneServer server_{*this};
    bool screenSizeReported_ = false;

    /// More than one only when an event that runs during the wait asks too.
    std::deque<TextBoundsQuery*> textBoundsQueries_;
    std::mutex textBoundsMutex_;
};

} // namespace kz
