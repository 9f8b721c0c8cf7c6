#include "canvas/ZEPHCanvas.h"

#include "canvas/Work.h"
#include "canvas/ZEPHPeer.h"
#include "kzcore/Renderer.h"

namespace kz {

ZEPHCanvas::ZEPHCanvas(const CanvasOptions& options) : peer_(std::make_unique<ZEPHPeer>(options)) {
    try {
        open(createZEPHSceneServer(peer_.get()), options.sink);
        std::exception_ptr failure;
        postWorkAndWait(getServer(), [&] {
            try {
                peer_->replaceContext();
            } catch (...) {
                failure = std::current_exception();
            }
        });
        if (failure)
            std::rethrow_exception(failure);
        resize(options.width, options.height);
        drawFrame();
    } catch (...) {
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
    gui_objects::Image image;
    runOnRenderingThread([&](auto&) { image = peer_->capture(options); });
    return image;
}

void ZEPHCanvas::drawFrame() {
    runOnRenderingThread([&](auto&) { peer_->drawFrame(); });
}

void ZEPHCanvas::resize(int width, int height) {
    runOnRenderingThread([&](auto&) { peer_->resize(width, height); });
}

void ZEPHCanvas::restart(Restart kind) {
    runOnRenderingThread([&](auto&) {
        kind == Restart::NewContext ? peer_->replaceContext() : peer_->restartInSameContext();
    });
}

void ZEPHCanvas::runOnRenderingThread(
    std::function<void(gui_objects::scene_server::SceneServerProxy&)> work) {
    postWorkAndWait(getServer(), [&] { work(getProxy()); });
    svWS_ProcessPendingEvents(0, svWS_NO_LIMIT, true);
}

void ZEPHCanvas::close() {
    markClosed();
    peer_->stop();
}

} // namespace kz
