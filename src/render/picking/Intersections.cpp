#include "render/picking/Intersections.h"

#include "kzcore/DebugLogger.h"
#include "render/picking/ClipTest.h"

#include <osgUtil/IntersectionVisitor>

#include <algorithm>

namespace kz::openscenegraph {
namespace {

using gui_objects::Rectangle2d;
using gui_objects::Rectangle2i;

/// Keeps a pick off the edges of its pixels, where it would touch what only their neighbours show.
constexpr double inset = 1e-6;
/// The square that stands for a point, before the inset leaves a third of it.
constexpr double pointSize = 3 * inset;
constexpr double pixelSize = 1;

Rectangle2d grow(const Rectangle2d& area, double margin) {
    return {area.getXMin() - margin, area.getYMin() - margin, area.getXMax() + margin,
            area.getYMax() + margin};
}

Rectangle2d getPickBounds(const Rectangle2i& area, double sizeOfPoint) {
    const Rectangle2d point = Rectangle2d::fromSize(area.getXMin(), area.getYMin(), sizeOfPoint, sizeOfPoint);
    return grow(area.isEmpty() ? point : area.asRectangle2d(), -inset);
}

/// A cull drops such a drawable. All else is drawn, since the depth range is fitted to the scene.
bool isBehindEye(const osg::BoundingBox& box, const osg::Matrixd& modelView) {
    constexpr unsigned numCorners = 8;
    for (unsigned i = 0; i < numCorners; ++i)
        if (!((osg::Vec3d(box.corner(i)) * modelView).z() > 0))
            return false;
    return true;
}

osg::Vec3d hitPoint(const DrawablePath& path, const osg::Vec3d& local) {
    const auto first = std::ranges::find_if(path.nodes, [](osg::Node* node) {
        return node->asTransform() && node->asTransform()->asMatrixTransform();
    });
    const std::size_t depth = first == path.nodes.end() ? 0 : first - path.nodes.begin();
    return local * path.getTransform(depth + 1, path.nodes.size());
}

class PickIntersector final : public osgUtil::Intersector {
public:
    PickIntersector(const Rectangle2i& area, io_utils::DebugLogger& log)
        : Intersector(WINDOW),
          faceBounds_(getPickBounds(area, pointSize)),
          strokeBounds_(getPickBounds(area, pixelSize)),
          log_(log) {
        log_.writeLine("Pick bounds: ", strokeBounds_.getXMin(), ", ", strokeBounds_.getYMin(), ", ",
                       strokeBounds_.getXMax(), ", ", strokeBounds_.getYMax());
    }

    std::vector<Intersection> takeIntersections() { return std::move(intersections_); }
    bool containsIntersections() override { return !intersections_.empty(); }

    /// It reads the visitor's matrices at each drawable, so one serves below every transform.
    Intersector* clone(osgUtil::IntersectionVisitor&) override { return this; }
    /// No node is turned away by its bound, which for markers and texts is that of the last picture.
    bool enter(const osg::Node&) override {
        ++nodesEntered_;
        return true;
    }
    void leave() override {}

    void intersect(osgUtil::IntersectionVisitor& visitor, osg::Drawable* drawable) override {
        const DrawablePath path{visitor.getNodePath(), *drawable};
        const osg::Matrixd modelView = *visitor.getModelMatrix() * *visitor.getViewMatrix();
        const osg::Matrixd eyeToWindow = *visitor.getProjectionMatrix() * *visitor.getWindowMatrix();
        const osg::Matrixd localToWindow = modelView * eyeToWindow;

        PickVolume forStrokes(grow(strokeBounds_, (path.getStrokeWidth() - 1) / 2), localToWindow);
        const osg::BoundingBox& box = drawable->getBoundingBox();
        if (forStrokes.excludesBox(box) || isBehindEye(box, modelView))
            return;

        const ClipTest clipTest(path, log_);
        if (clipTest.hidesAnchor(*visitor.getViewMatrix() * eyeToWindow))
            return;
        PickVolume forFaces(faceBounds_, localToWindow);
        clipTest.narrow(forFaces, localToWindow);
        clipTest.narrow(forStrokes, localToWindow);

        if (const auto nearest = findNearestPoint(*drawable, forFaces, forStrokes, modelView))
            intersections_.push_back({path.nodes.back(), drawable, path.getNodeLayer(), nodesEntered_,
                                      nearest->distance, hitPoint(path, nearest->local)});
    }

private:
    Rectangle2d faceBounds_;
    Rectangle2d strokeBounds_;
    io_utils::DebugLogger& log_;
    std::size_t nodesEntered_ = 0;
    std::vector<Intersection> intersections_;
};

} // namespace

std::vector<Intersection> findIntersections(osg::Camera& camera, const Rectangle2i& area,
                                            io_utils::DebugLogger& log) {
    const osg::ref_ptr intersector = new PickIntersector(area, log);
    osgUtil::IntersectionVisitor visitor(intersector);
    visitor.setTraversalMask(RenderPass::Pick);
    camera.accept(visitor);

    std::vector<Intersection> intersections = intersector->takeIntersections();
    std::ranges::stable_sort(intersections, {}, &Intersection::distance);
    return intersections;
}

} // namespace kz::openscenegraph
