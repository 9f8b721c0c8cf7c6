#include "scene/RenderingExceptions.h"
#include "server/ServerImpl.h"

namespace kz::openscenegraph {

gui_objects::HitTestResult OsgSceneServer::performHittest(const gui_objects::Rectangle2i&) {
    throw NotImplementedException("TEMPORARY");
}

gui_objects::HitTestResult OsgSceneServer::hitTestPoint(int x, int y) {
    constexpr int tolerance = 3;
    return performHittest({x - tolerance, y - tolerance, x + tolerance, y + tolerance});
}

} // namespace kz::openscenegraph
