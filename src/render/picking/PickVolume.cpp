#include "render/picking/PickVolume.h"

#include "gui_objects/Clipping.h"
#include "render/HostGeometry.h"

#include <osg/Drawable>
#include <osg/TemplatePrimitiveFunctor>

#include <algorithm>

namespace kz::openscenegraph {
namespace {

using gui_objects::Plane3d;

/// A plane without a direction keeps everything or nothing, and `excludes` has seen to the latter.
std::vector<Plane3d> toHostPlanes(const PickVolume& volume) {
    std::vector<Plane3d> planes;
    for (const osg::Vec4d& equation : volume.getPlanes())
        if (const std::optional<Plane3d> plane = makePlane(equation))
            planes.push_back(*plane);
    return planes;
}

/// Receives the primitives of a drawable. Its last argument is OpenSceneGraph's, and of no use here.
class NearestPointFinder {
public:
    void setView(const PickVolume& forFaces, const PickVolume& forStrokes, const osg::Matrixd& modelView) {
        faces_ = {&forFaces, toHostPlanes(forFaces)};
        strokes_ = {&forStrokes, toHostPlanes(forStrokes)};
        modelView_ = &modelView;
    }
    const std::optional<NearestPoint>& getNearest() const { return nearest_; }

    void operator()(const osg::Vec3& a, bool) {
        if (!strokes_.volume->excludes(a))
            offer(a);
    }
    void operator()(const osg::Vec3& a, const osg::Vec3& b, bool) {
        if (!strokes_.volume->excludes(a, b))
            offerClipped({a, b}, gui_objects::clip_line, strokes_);
    }
    void operator()(const osg::Vec3& a, const osg::Vec3& b, const osg::Vec3& c, bool) {
        if (!faces_.volume->excludes(a, b, c))
            offerClipped({a, b, c}, gui_objects::clip_polygon, faces_);
    }
    /// In halves, because the middle of a bent quadrilateral need not lie on it.
    void operator()(const osg::Vec3& a, const osg::Vec3& b, const osg::Vec3& c, const osg::Vec3& d, bool) {
        if (!faces_.volume->excludes(a, b, c, d)) {
            (*this)(a, b, d, false);
            (*this)(b, c, d, false);
        }
    }

private:
    struct Cutter {
        const PickVolume* volume = nullptr;
        std::vector<Plane3d> planes;
    };
    using Clip = void (*)(gui_objects::VertexVector&, gui_objects::ClipPlanes);

    void offerClipped(std::initializer_list<osg::Vec3> corners, Clip clip, const Cutter& cutter) {
        piece_.clear();
        for (const osg::Vec3& corner : corners)
            piece_.points.push_back({corner.x(), corner.y(), corner.z()});
        clip(piece_, cutter.planes);
        if (piece_.points.empty())
            return;

        osg::Vec3d sum;
        for (const gui_objects::Point4d& point : piece_.points)
            sum += osg::Vec3d(point.x, point.y, point.z);
        offer(sum / static_cast<double>(piece_.getSize()));
    }

    void offer(const osg::Vec3d& point) {
        const double distance = -(point * *modelView_).z();
        if (std::isfinite(distance) && (!nearest_ || distance < nearest_->distance))
            nearest_ = {point, distance};
    }

    Cutter faces_;
    Cutter strokes_;
    const osg::Matrixd* modelView_ = nullptr;
    gui_objects::VertexVector piece_;
    std::optional<NearestPoint> nearest_;
};

} // namespace

PickVolume::PickVolume(const gui_objects::Rectangle2d& area, const osg::Matrixd& localToWindow) {
    // Opposite sides meet in the eye of a perspective view, so nothing behind it is inside.
    cut(localToWindow * osg::Vec4d(1, 0, 0, -area.getXMin()));
    cut(localToWindow * osg::Vec4d(-1, 0, 0, area.getXMax()));
    cut(localToWindow * osg::Vec4d(0, 1, 0, -area.getYMin()));
    cut(localToWindow * osg::Vec4d(0, -1, 0, area.getYMax()));
}

void PickVolume::cut(const PickVolume& other) {
    for (const osg::Vec4d& plane : other.getPlanes())
        cut(plane);
}

bool PickVolume::excludesBox(const osg::BoundingBox& box) const {
    return !box.valid() || excludes(box.corner(0), box.corner(1), box.corner(2), box.corner(3), box.corner(4),
                                    box.corner(5), box.corner(6), box.corner(7));
}

std::optional<NearestPoint> findNearestPoint(const osg::Drawable& drawable, const PickVolume& forFaces,
                                             const PickVolume& forStrokes, const osg::Matrixd& modelView) {
    const auto isFinite = [](const osg::Vec4d& plane) { return std::isfinite(plane.length2()); };
    if (!std::ranges::all_of(forStrokes.getPlanes(), isFinite))
        return std::nullopt;

    osg::TemplatePrimitiveFunctor<NearestPointFinder> finder;
    finder.setView(forFaces, forStrokes, modelView);
    drawable.accept(finder);
    return finder.getNearest();
}

} // namespace kz::openscenegraph
