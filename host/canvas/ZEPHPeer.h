#pragma once

#include "canvas/GLContext.h"
#include "canvas/InputRouter.h"
#include "canvas/RenderingThread.h"
#include "canvas/ZEPHCanvas.h"

#include <optional>

namespace kz {

/// The rendering side of a `ZEPHCanvas`: its thread, its context, and the frames drawn there.
class ZEPHPeer final : public ZEPHSceneServerPeerInterface {
public:
    explicit ZEPHPeer(const CanvasOptions& options) : options_(options) {}

    void attachProxy(gui_objects::scene_server::SceneServerProxy& proxy) override;
    void fillScreenInfo(gui_objects::scene_server::ScreenInfo& info) override;
    void setRenderMode(gui_objects::scene_server::RenderMode mode) override { options_.mode = mode; }
    void expose() override;
    void setEnterExitEnabled(bool on) override { input_->setEnterExitEnabled(on); }
    void postCommand(int clientId, std::unique_ptr<Command> command) override;
    void computeTextBounds() override;

    /// Host's thread.
    void stop();
    InputRouter& getInput() { return *input_; }

    /// The rest belongs to the rendering thread.
    /// The window, if any, must outlive the context.
    void replaceContext(const Window* window);
    void restartInSameContext();
    /// Refuses a size as `ZEPHCanvas::resize` does.
    void resize(int width, int height);
    void drawFrame();
    /// Refuses options as `ZEPHCanvas::capture` does.
    gui_objects::Image capture(const CaptureOptions& options);

private:
    bool isPainting() const { return options_.mode == gui_objects::scene_server::RenderMode::Painter; }
    gui_objects::Image paint();

    std::unique_ptr<GLContext> createContext() const;
    GLContext& context();
    /// Whether a frame of this size can be drawn in one piece, which makes room for it.
    bool fitsOneSurface(int width, int height);
    /// The longest side of the largest square frame.
    int getLargestSurface();

    gui_objects::Rectangle2i measurePicture(double scale);
    [[noreturn]] void refuseScale(double scale);
    /// 0 for one piece.
    int chooseTile(const gui_objects::Rectangle2i& picture, const CaptureOptions& options);
    gui_objects::Image drawAndRead(int width, int height, const CaptureOptions& options);
    gui_objects::Image drawInTiles(int width, int height, int tile, const CaptureOptions& options);

    CanvasOptions options_;
    gui_objects::scene_server::SceneServerProxy* proxy_ = nullptr;
    /// Outlives the context and the server, so that no other canvas takes it while objects still bear it.
    std::unique_ptr<ContextId> contextId_;
    std::unique_ptr<GLContext> context_;
    std::optional<int> largestSurface_; ///< of the context, measured when first needed
    bool software_ = true;              ///< the context's renderer, until it is known not to be
    const Window* window_ = nullptr;
    bool exposePending_ = false;
    std::optional<InputRouter> input_;
    std::optional<RenderingThread> thread_;
};

} // namespace kz
