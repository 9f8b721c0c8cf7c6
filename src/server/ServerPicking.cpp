/*
 * Finds the objects of the scene under a rectangle or near a point, and logs the request and the
 * first hit. A point is widened to a small square and then takes the same path as a rectangle.
 */
#include "render/picking/HitTest.h"
#include "server/ServerImpl.h"

namespace kz::openscenegraph {

gui_objects::HitTestResult OsgSceneServer::performHittest(const gui_objects::Rectangle2i& area) {
    impl_->logs.server.writeLine("hitTestImpl(", area.getXMin(), ",", area.getYMin(), ",", area.getXMax(),
                                 ",", area.getYMax());
    // Without a valid viewport the result is empty, and the Hittest log is neither opened nor
    // sent.
    if (!isViewportValid())
        return {};

    io_utils::DebugLogger log = impl_->logs.openLog(DebugChannel::Hittest);
    log.writeLine("root = ", &impl_->cameras.getRoot());
    gui_objects::HitTestResult result = perform_hittest(impl_->cameras, area, impl_->samples, log);
    if (result.getNumHits() > 0)
        log.writeLine("retval = ", result.getHit(0));
    else
        log.writeLine("retval = NO HIT");
    impl_->sendLog(DebugChannel::Hittest, log);
    return result;
}

gui_objects::HitTestResult OsgSceneServer::hitTestPoint(int x, int y) {
    // Point (10, 20) becomes the rectangle from (7, 17) to (13, 23).
    constexpr int tolerance = 3;
    return performHittest({x - tolerance, y - tolerance, x + tolerance, y + tolerance});
}

} // namespace kz::openscenegraph
