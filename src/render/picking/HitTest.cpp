/*
 * Turns an area of the window into the identifier of the scene node seen there. Cameras are tried
 * from the last to the first; each one's intersections are gathered, one is chosen, and the user
 * data on it or above it supplies the identifier. The search ends with the first camera that
 * yields a hit.
 */
#include "render/picking/HitTest.h"

#include "kzcore/DebugLogger.h"
#include "render/HostGeometry.h"
#include "render/picking/ChooseIntersection.h"
#include "scene/CameraList.h"
#include "scene/NodeRecords.h"

#include <optional>

namespace kz::openscenegraph {
namespace {

// The pointers are borrowed from the scene, and the point is narrowed to single precision.
struct PickRec {
    osg::Node* fNode;
    osg::Drawable* fDrawable;
    osg::Vec3f fIntersectionPoint;
};

std::optional<PickRec> pick_camera(osg::Camera& camera, bool depthSorted,
                                   const gui_objects::Rectangle2i& area, const SamplePattern& samples,
                                   io_utils::DebugLogger& log) {
    log.writeLine("pick_camera(", &camera, ", ", depthSorted, ", ", area, ")");
    const osg::Viewport* viewport = camera.getViewport();
    if (!viewport)
        return std::nullopt;
    log.writeLine("Viewport = ", viewport->x(), ", ", viewport->y(), ", ", viewport->width(), ", ",
                  viewport->height());
    log.writeLine("Projection Matrix = ", makeMatrix(camera.getProjectionMatrix()));
    log.writeLine("View Matrix = ", makeMatrix(camera.getViewMatrix()));
    if (!area.isEmpty()) {
        // Distances are measured from the plane of the eye.
        const osg::Vec4d eye = camera.getViewMatrix() * osg::Vec4d(0, 0, -1, 0);
        // The product of this plane and a world point is the point's distance in front of the eye:
        // for an eye at z = 5 looking down the z axis it is (0, 0, -1, 5), which puts the origin
        // at 5. It goes to the log only.
        log.writeLine("reference plane = ", eye.x(), ", ", eye.y(), ", ", eye.z(), ", ", eye.w());
    }

    const std::vector<Intersection> intersections = findIntersections(camera, area, samples, log);
    // Points into the vector above, so its fields are copied out before that goes.
    const Intersection* chosen = chooseIntersection(intersections, depthSorted, log);
    if (!chosen)
        return std::nullopt;
    return PickRec{chosen->node, chosen->drawable, chosen->point};
}

// The drawable's own record wins, then the geode's, then that of the nearest ancestor. The climb
// follows the first parent at each step and gives null if it passes the root without a record.
osg::ref_ptr<NodeUserData> findAncestorWithCookie(const PickRec& pick) {
    osg::ref_ptr<NodeUserData> record = findUserData<NodeUserData>(*pick.fDrawable);
    for (const osg::Node* node = pick.fNode; node && !record;
         node = node->getNumParents() > 0 ? node->getParent(0) : nullptr)
        record = findUserData<NodeUserData>(*node);
    return record;
}

} // namespace

gui_objects::HitTestResult perform_hittest(const CameraList& cameras, const gui_objects::Rectangle2i& area,
                                           const SamplePattern& samples, io_utils::DebugLogger& log) {
    log.writeLine("perform_hittest(", area, ")");
    log.writeLine(cameras.getNumCameras(), " cameras");

    gui_objects::HitTestResult result;
    // Tests before it decrements, so the unsigned index cannot wrap inside the body: three cameras
    // give 2, 1, 0, and none gives no pass.
    for (unsigned i = cameras.getNumCameras(); i-- > 0 && result.getNumHits() == 0;) {
        const std::optional<PickRec> pick =
            pick_camera(cameras.getCamera(i), cameras.isDepthSorted(i), area, samples, log);
        if (!pick)
            continue;
        const osg::Vec3f& point = pick->fIntersectionPoint;
        log.writeLine("PickRec.fNode = ", pick->fNode);
        log.writeLine("PickRec.fDrawable = ", pick->fDrawable);
        log.writeLine("PickRec.fIntersectionPoint = ", point.x(), ", ", point.y(), ", ", point.z());

        // A pick without a record adds no hit, so the loop goes on to the camera before.
        if (const osg::ref_ptr<NodeUserData> record = findAncestorWithCookie(*pick)) {
            log.writeLine("user data cookie = ", record->getSceneNodeID());
            result.addHit(record->getSceneNodeID(), {point.x(), point.y(), point.z()});
        }
    }
    return result;
}

} // namespace kz::openscenegraph
