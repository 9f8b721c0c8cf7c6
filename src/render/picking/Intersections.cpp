/*
 * Walks a camera's scene with an intersector of its own and notes, for each drawable that the area
 * meets, the point nearest to the eye. Faces are tested as geometry against a volume through the
 * area, lines and points by the pixels they colour, so every drawable gets two targets. Cheap
 * rejections come first, then clipping narrows both targets, and only then are the primitives
 * examined. The results are sorted by distance at the end.
 */
#include "render/picking/Intersections.h"

#include "kzcore/DebugLogger.h"
#include "render/picking/ClipTest.h"

#include <osgUtil/IntersectionVisitor>

#include <algorithm>
#include <cmath>

namespace kz::openscenegraph {
namespace {

using gui_objects::Rectangle2d;
using gui_objects::Rectangle2i;

/// Keeps a pick of faces off the edges of its pixels, where it would touch what only their neighbours show.
constexpr double inset = 1e-6;
/// The square that stands for a point, before the inset leaves a third of it.
constexpr double pointSize = 3 * inset;

// A negative margin shrinks the rectangle.
Rectangle2d grow(const Rectangle2d& area, double margin) {
    return {area.getXMin() - margin, area.getYMin() - margin, area.getXMax() + margin,
            area.getYMax() + margin};
}

// An empty area at x = 10 gives 10.000001 to 10.000002, while one from 10 to 12 gives 10.000001 to
// 11.999999.
Rectangle2d getFaceBounds(const Rectangle2i& area) {
    const Rectangle2d point = Rectangle2d::fromSize(area.getXMin(), area.getYMin(), pointSize, pointSize);
    return grow(area.isEmpty() ? point : area.asRectangle2d(), -inset);
}

// An empty area at (5, 7) gives the whole pixel from (5, 7) to (6, 8), as strokes are decided by
// pixels.
PixelBlock getStrokePixels(const Rectangle2i& area) {
    const double x = area.getXMin(), y = area.getYMin();
    return area.isEmpty()
               ? PixelBlock{x, y, x + 1, y + 1}
               : PixelBlock{x, y, static_cast<double>(area.getXMax()), static_cast<double>(area.getYMax())};
}

/// The scissor rectangle's sides lie between pixels.
PixelBlock toPixels(const Rectangle2d& area) {
    return {std::round(area.getXMin()), std::round(area.getYMin()), std::round(area.getXMax()),
            std::round(area.getYMax())};
}

// Only the volumes grow, to let in strokes whose centre line runs outside the area; the pixels to
// be coloured stay as they are.
StrokeTarget makeStrokeTarget(const PixelBlock& pixels, const StrokeStyle& style,
                              const SamplePattern& samples, const osg::Matrixd& localToWindow) {
    const Rectangle2d area(pixels.x0, pixels.y0, pixels.x1, pixels.y1);
    return {PickVolume(grow(area, style.getReach()), localToWindow),
            PickVolume(grow(area, style.getJoinReach()), localToWindow), pixels, StrokePixels(style, samples),
            localToWindow};
}

/// A cull drops such a drawable. All else is drawn, since the depth range is fitted to the scene.
bool isBehindEye(const osg::BoundingBox& box, const osg::Matrixd& modelView) {
    // The eye looks down the negative z axis, so a positive z is behind it. One corner that is not
    // behind keeps the drawable, and so does a coordinate that is no number.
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
    // Without a matrix transform this is 0, and the product below then starts just after the
    // camera, which leaves the point in its world.
    const std::size_t depth = first == path.nodes.end() ? 0 : first - path.nodes.begin();
    return local * path.getTransform(depth + 1, path.nodes.size());
}

class PickIntersector final : public osgUtil::Intersector {
public:
    PickIntersector(const Rectangle2i& area, const SamplePattern& samples, io_utils::DebugLogger& log)
        : Intersector(WINDOW),
          faceBounds_(getFaceBounds(area)),
          strokePixels_(getStrokePixels(area)),
          samples_(samples),
          log_(log) {
        log_.writeLine("Pick bounds: ", strokePixels_.x0, ", ", strokePixels_.y0, ", ", strokePixels_.x1,
                       ", ", strokePixels_.y1);
    }

    std::vector<Intersection> takeIntersections() { return std::move(intersections_); }
    bool containsIntersections() override { return !intersections_.empty(); }

    /// It reads the visitor's matrices at each drawable, so one serves below every transform.
    Intersector* clone(osgUtil::IntersectionVisitor&) override { return this; }
    /// No node is turned away by its bound, which for markers and texts is that of the last picture.
    bool enter(const osg::Node&) override {
        // Becomes the childOrder of the intersections, so it has to grow in the order of the
        // traversal.
        ++nodesEntered_;
        return true;
    }
    void leave() override {}

    void intersect(osgUtil::IntersectionVisitor& visitor, osg::Drawable* drawable) override {
        const DrawablePath path{visitor.getNodePath(), *drawable};
        const osg::Matrixd modelView = *visitor.getModelMatrix() * *visitor.getViewMatrix();
        const osg::Matrixd eyeToWindow = *visitor.getProjectionMatrix() * *visitor.getWindowMatrix();
        const osg::Matrixd localToWindow = modelView * eyeToWindow;

        const StrokeStyle style = path.getStrokeStyle();
        // Not clipped yet; this first target serves to turn away distant drawables before the
        // costlier clip test.
        StrokeTarget forStrokes = makeStrokeTarget(strokePixels_, style, samples_, localToWindow);
        const osg::BoundingBox& box = drawable->getBoundingBox();
        // Both volumes must miss the box, because joins and caps are tested against joinReach and
        // the rest of a stroke against reach.
        const bool outOfReach = forStrokes.reach.excludesBox(box) && forStrokes.joinReach.excludesBox(box);
        if (outOfReach || isBehindEye(box, modelView))
            return;

        const ClipTest clipTest(path, log_);
        // World to window without the model matrix, since hidesAnchor() applies the transforms of
        // the path itself.
        if (clipTest.hidesAnchor(*visitor.getViewMatrix() * eyeToWindow))
            return;
        PickVolume forFaces(faceBounds_, localToWindow);
        clipTest.narrow(forFaces, localToWindow);
        if (const auto scissor = clipTest.getScissor())
            forStrokes =
                makeStrokeTarget(strokePixels_.intersect(toPixels(*scissor)), style, samples_, localToWindow);
        // Has to follow the rebuilding above, which makes fresh volumes without any clip planes.
        clipTest.cutByClipPlanes(forStrokes.reach);
        clipTest.cutByClipPlanes(forStrokes.joinReach);

        if (const auto nearest = findNearestPoint(*drawable, forFaces, forStrokes, modelView))
            intersections_.push_back({path.nodes.back(), drawable, path.getNodeLayer(), nodesEntered_,
                                      nearest->distance, hitPoint(path, nearest->local)});
    }

private:
    Rectangle2d faceBounds_;
    PixelBlock strokePixels_;
    const SamplePattern& samples_;
    io_utils::DebugLogger& log_;
    std::size_t nodesEntered_ = 0;
    std::vector<Intersection> intersections_;
};

} // namespace

std::vector<Intersection> findIntersections(osg::Camera& camera, const Rectangle2i& area,
                                            const SamplePattern& samples, io_utils::DebugLogger& log) {
    // Held here as well as by the visitor, because the results are taken from it after the
    // traversal.
    const osg::ref_ptr intersector = new PickIntersector(area, samples, log);
    osgUtil::IntersectionVisitor visitor(intersector);
    // Subtrees whose node mask lacks this bit are skipped.
    visitor.setTraversalMask(RenderPass::Pick);
    camera.accept(visitor);

    std::vector<Intersection> intersections = intersector->takeIntersections();
    // Stable, so drawables at equal distance stay in scene order. The distances are finite, as
    // findNearestPoint() drops others, and so can be ordered.
    std::ranges::stable_sort(intersections, {}, &Intersection::distance);
    return intersections;
}

} // namespace kz::openscenegraph
