#pragma once

#include "gui_objects/Input.h"
#include "kzcore/SceneServer.h"

namespace gui_objects::scene_server {

struct ScreenInfo {
    int width = 0;
    int height = 0;
    int resolution = 0; ///< pixels per inch
};

struct ViewportSize {
    int width = 0;
    int height = 0;
};

/// A scene server as its canvas drives it. Made on the host's thread; unless a comment says otherwise, called
/// on the rendering thread.
class SceneServerProxy {
public:
    virtual ~SceneServerProxy() = default;

    /// Prepares for the current OpenGL context. `force` says that the former one is gone, with all it held.
    virtual void restart(unsigned contextId, bool force) = 0;
    virtual void draw(unsigned contextId, bool flipY, double scaleX, double scaleY) = 0;
    virtual void paint(Draw2D& surface, bool clearBackground) = 0;
    virtual void resize(int x, int y, int width, int height) = 0;
    /// Until cleared, `draw` fills its viewport with one tile of a larger picture.
    virtual void setTileRectangles(const Rectangle2d& tile, const Rectangle2d& outputArea) = 0;
    virtual void clearTileRectangles() = 0;
    /// Bracket the draws and paints of one update, for the statistics.
    virtual void beginFrame() = 0;
    virtual void endFrame() = 0;

    /// The command stays the caller's. Whatever it throws but an allocation failure reaches the caller.
    virtual void executeCommand(int clientId, kz::Command& command) = 0;

    virtual HitTestResult hitTest(int x, int y) = 0;
    virtual void notifySceneNodeHit(const HitTestResult& result, const UI_EventRecord& record) = 0;
    virtual void notifySceneNodeEnter(Cookie sceneNodeId) = 0;
    virtual void notifySceneNodeExit(Cookie sceneNodeId) = 0;
    virtual void postUIEvent(const UI_EventRecord& record) = 0;
    virtual void enableWebOutput(int value) = 0;
    virtual void reportPeerError(bool isError, const std::string& identifier, const std::string& text) = 0;

    /// What the server asks of its canvas.
    virtual void setRenderMode(RenderMode mode) = 0;
    virtual void setRenderingHint(RenderingHints hint, bool on) = 0;
    virtual void causeExpose() = 0;
    virtual void setEnterExitEnabled(bool on) = 0;
    virtual std::unique_ptr<CData> paintImage(int width, int height, bool paint) = 0;
    virtual ScreenInfo getScreenInfo() = 0;
    virtual ViewportSize getViewportSize() = 0;

    /// Host's thread. Has the canvas call `computeTextLogicalBounds`, and waits for that.
    virtual Rectangle2d getTextLogicalBounds(const font::TextBoundsRequest& request) = 0;
    virtual void computeTextLogicalBounds() = 0;

    /// Any thread.
    virtual kz::SceneServerFrontEnd* getServer() = 0;
    virtual kz::SceneServerBackEnd* getBackEnd() = 0;
};

} // namespace gui_objects::scene_server

namespace kz {

/// Destroys the context of a client that has left, once the commands that it sent before have run.
class RemoveCommandExecutionContextCommand : public Command {
public:
    RemoveCommandExecutionContextCommand(gui_objects::scene_server::SceneServerProxy& proxy, int clientId)
        : proxy_(proxy), clientId_(clientId) {}

    void execute(CommandExecutionContext*) override { executeOnServer(proxy_.getBackEnd()); }
    void executeOnServer(SceneServerBackEnd* server) override;
    void serialize(std::ostream& out) const override;
    bool requiresContext() const override { return false; }

private:
    gui_objects::scene_server::SceneServerProxy& proxy_;
    int clientId_;
};

/// A canvas that the graphics core embeds itself, as its proxy sees it.
class ZEPHSceneServerPeerInterface {
public:
    virtual ~ZEPHSceneServerPeerInterface() = default;

    virtual void attachProxy(gui_objects::scene_server::SceneServerProxy& proxy) = 0;
    /// Overwrites what it knows.
    virtual void fillScreenInfo(gui_objects::scene_server::ScreenInfo& info) = 0;
    virtual void setRenderMode(gui_objects::scene_server::RenderMode mode) = 0;
    virtual void expose() = 0;
    virtual void setEnterExitEnabled(bool on) = 0;
    /// Any thread. Gives the command to the proxy's `executeCommand` on the rendering thread.
    virtual void postCommand(int clientId, std::unique_ptr<Command> command) = 0;
    /// Returns once the proxy's `computeTextLogicalBounds` has run on the rendering thread.
    virtual void computeTextBounds() = 0;
};

} // namespace kz
