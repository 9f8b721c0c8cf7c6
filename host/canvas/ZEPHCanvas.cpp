/*
 * Ties together a peer that draws on the rendering thread and, if asked for, a window on the
 * host's thread. Input and size changes from the window are posted without waiting, whereas calls
 * made by the host wait for the rendering thread and then run the events that came back. Errors
 * from that work are carried across threads by hand where the caller should see them.
 */
#include "canvas/ZEPHCanvas.h"

#include "canvas/Window.h"
#include "canvas/Work.h"
#include "canvas/ZEPHPeer.h"
#include "kzcore/Renderer.h"
#include "services/CallbackRunner.h"

#include <utility>

namespace kz {

class ZEPHCanvas::WindowListener final : public Window::Listener {
public:
    explicit WindowListener(ZEPHCanvas& canvas) : canvas_(canvas), peer_(*canvas.peer_) {}

    void onInput(const UI_EventRecord& record) override { peer_.getInput().post(record); }
    void onPointerLeft() override { peer_.getInput().postPointerLeft(); }
    void onResize(int width, int height) override {
        // The sizes are copied and the peer is taken by reference, since the work runs after this
        // callback has returned.
        postWork(canvas_.getServer(), [&peer = peer_, width, height] {
            peer.resize(width, height);
            peer.expose();
        });
    }
    void onExpose() override {
        postWork(canvas_.getServer(), [&peer = peer_] { peer.expose(); });
    }
    void onCloseRequest() override {
        // Closing destroys the window, which is forbidden inside its own callback, so it is left
        // to a task that the event pump runs later.
        services::system_events::post(std::make_unique<Close>(canvas_.listener_));
    }

private:
    class Close final : public services::system_events::Task {
    public:
        explicit Close(std::weak_ptr<WindowListener> listener) : listener_(std::move(listener)) {}
        bool isInteraction() const override { return true; }
        void run() override {
            // The canvas may be gone by the time the task runs. Holding the listener only weakly
            // turns the request into nothing then.
            if (const auto listener = listener_.lock())
                listener->canvas_.close();
        }

    private:
        std::weak_ptr<WindowListener> listener_;
    };

    ZEPHCanvas& canvas_;
    ZEPHPeer& peer_;
};

ZEPHCanvas::ZEPHCanvas(const CanvasOptions& options)
    : options_(options),
      peer_(std::make_unique<ZEPHPeer>(options)),
      listener_(std::make_shared<WindowListener>(*this)) {
    try {
        open(createZEPHSceneServer(peer_.get()), options.sink);
        replaceContext();
        resize(options.width, options.height);
        drawFrame();
    } catch (...) {
        // No destructor runs for a canvas whose constructor throws, so its work is done here.
        close();
        release();
        throw;
    }
}

ZEPHCanvas::~ZEPHCanvas() {
    close();
    release();
}

gui_objects::Image ZEPHCanvas::capture(const CaptureOptions& options) {
    requireOpen("take a picture");
    gui_objects::Image image;
    // Capturing locals by reference works because the call returns only when the work is done or
    // dropped.
    askRenderingThread([&] { image = peer_->capture(options); });
    return image;
}

void ZEPHCanvas::drawFrame() {
    requireOpen("draw");
    runOnRenderingThread([&](auto&) { peer_->drawFrame(); });
}

void ZEPHCanvas::resize(int width, int height) {
    requireOpen("change its size");
    askRenderingThread([&] { peer_->resize(width, height); });
    // The peer may refuse the size by throwing, and then the window keeps its own. Sizes of zero
    // or less never reach the window.
    if (window_ && width > 0 && height > 0)
        window_->setSize(width, height);
}

void ZEPHCanvas::restart(Restart kind) {
    requireOpen("restart");
    if (kind == Restart::SameContext)
        return runOnRenderingThread([&](auto&) { peer_->restartInSameContext(); });
    drawaux::callbackHandler([this] { replaceContext(); });
    finish();
}

void ZEPHCanvas::replaceContext() {
    // GLFW makes a context only together with a window. The former one stays until its context has gone.
    std::unique_ptr<Window> former;
    if (options_.surface == Surface::Window && isValid()) {
        const auto [width, height] =
            window_ ? window_->getSize() : std::pair(options_.width, options_.height);
        // The new window is made before the old one is given up, so a failure leaves the member as
        // it was. A replacement takes over the current size, not the one first asked for.
        former = std::exchange(window_, std::make_unique<Window>(options_.title, width, height, *listener_));
    }

    std::exception_ptr failure;
    postWorkAndWait(getServer(), [&] {
        try {
            peer_->replaceContext(window_.get());
        } catch (...) {
            failure = std::current_exception();
        }
    });
    // The former window is still alive here and goes when this function ends, after the peer has
    // had its turn to let go of the old context.
    if (failure)
        std::rethrow_exception(failure);
}

void ZEPHCanvas::runOnRenderingThread(
    std::function<void(gui_objects::scene_server::SceneServerProxy&)> work) {
    postWorkAndWait(getServer(), [&] { work(getProxy()); });
    svWS_ProcessPendingEvents(0, svWS_NO_LIMIT, true);
}

void ZEPHCanvas::askRenderingThread(const std::function<void()>& work) {
    std::exception_ptr refusal;
    runOnRenderingThread([&](auto&) {
        try {
            work();
        } catch (const MsgException&) {
            // Only this kind of exception returns to the caller. Others leave the work and go to
            // the primary client.
            refusal = std::current_exception();
        }
    });
    if (refusal)
        std::rethrow_exception(refusal);
}

void ZEPHCanvas::close() {
    markClosed();
    // A window may be destroyed only after its context, so the peer is stopped first.
    peer_->stop();
    window_.reset();
}

} // namespace kz
