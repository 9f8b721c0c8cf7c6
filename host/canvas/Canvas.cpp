/*
 * Ties a scene server, its client and the walk over the figure together, from open to release.
 * hitTest and print check that the canvas is open and has an area, wait for the server with the
 * canvas as the object whose validity is watched, and then check again that it is still open.
 */
#include "canvas/Canvas.h"

#include "cairo/ImageWriters.h"
#include "canvas/Work.h"
#include "graphics/SceneWalk.h"
#include "kzcore/Renderer.h"
#include "services/WholeFile.h"

namespace kz {

Canvas::Canvas() = default;

// Defined here, where SceneWalk can be complete: its unique_ptr needs that to delete it, and the
// header only declares the class.
Canvas::~Canvas() = default;

void Canvas::open(std::unique_ptr<gui_objects::scene_server::SceneServerProxy> proxy, EventSink* sink) {
    // The order matters: getServer reads proxy_, and the walk is built on the client. open_ comes
    // last, so a step that throws leaves the canvas closed.
    proxy_ = std::move(proxy);
    client_ = createSceneClient(getServer(), sink ? *sink : deafSink_);
    walk_ = std::make_unique<SceneWalk>(*client_);
    open_ = true;
}

void Canvas::release() {
    // The reverse of the order in open, so that nothing outlives what it was built on.
    walk_.reset();
    client_.reset();
    proxy_.reset();
    // The host arrays that the scene held come back as events.
    svWS_ProcessPendingEvents(0, svWS_NO_LIMIT, false);
}

void Canvas::requireOpen(const char* doing) const {
    if (!open_)
        throw CanvasClosedException(doing);
}

void Canvas::update(graphics::Figure& figure) {
    requireOpen("follow the figure");
    pixelsPerInch_ = figure.settings.screenResolution;
    walk_->update(figure);
}

void Canvas::finish() {
    // Twice, because a command may ask for a frame, which then queues behind the first marker.
    postWorkAndWait(getServer(), [] {});
    postWorkAndWait(getServer(), [] {});
    svWS_ProcessPendingEvents(0, svWS_NO_LIMIT, true);
}

Canvas::Hit Canvas::hitTest(const gui_objects::Rectangle2i& area) {
    constexpr const char* doing = "test for hits";
    requireArea(doing);
    Hit hit;
    hit.node = client_->performHittest(area, *this, &hit.point);
    requireOpen(doing);
    return hit;
}

void Canvas::requireArea(const char* doing) {
    requireOpen(doing);
    // Nothing would ever give the server a viewport, and the request would wait for one in vain.
    const gui_objects::Rectangle2i area = client_->getDrawableRect();
    if (area.isEmpty())
        throw EmptyCanvasException(std::to_string(area.getWidth()), std::to_string(area.getHeight()), doing);
}

template <class Writer, class... Arguments>
auto Canvas::print(Arguments... arguments) {
    constexpr const char* doing = "print";
    requireArea(doing);
    const gui_objects::Rectangle2i area = client_->getDrawableRect();
    auto writer = std::make_unique<Writer>(area.getWidth(), area.getHeight(), arguments...);
    // Fetched now, because the writer is given away by the move below.
    auto result = writer->getResult();
    const bool printed = client_->printToImageWriter(std::move(writer), *this) != nullptr;
    // Asked before the test of printed, so that a canvas closed meanwhile is not reported as a
    // failed print.
    requireOpen(doing);
    if (!printed)
        throw std::runtime_error("The figure could not be printed");
    return result.get();
}

gui_objects::Image Canvas::printToImage() {
    return print<PictureWriter>();
}

void Canvas::printToPdf(const std::string& path) {
    // The argument is evaluated first, so a print that throws leaves the file untouched.
    services::writeWholeFile(path, print<PdfWriter>(pixelsPerInch_));
}

} // namespace kz
