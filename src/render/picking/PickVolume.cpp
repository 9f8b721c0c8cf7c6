#include "render/picking/PickVolume.h"

#include "gui_objects/Clipping.h"
#include "render/HostGeometry.h"

#include <osg/Geometry>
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
    void setView(const PickVolume& forFaces, const StrokeTarget& forStrokes, const osg::Matrixd& modelView,
                 bool closesRuns) {
        faces_ = {&forFaces, toHostPlanes(forFaces)};
        strokes_ = {&forStrokes.reach, toHostPlanes(forStrokes.reach)};
        target_ = &forStrokes;
        modelView_ = &modelView;
        closesRuns_ = closesRuns;
    }
    /// After the last primitive: caps the last run of segments.
    const std::optional<NearestPoint>& finish() {
        if (last_)
            offerCap(last_->first, last_->second);
        last_.reset();
        return nearest_;
    }

    void operator()(const osg::Vec3& a, bool) {
        if (!strokes_.volume->excludes(a) && target_->rule.coloursPixel(toWindow(a), target_->pixels))
            offer(a);
    }
    /// Cut to the reach first, so that what is left lies in front of the eye.
    void operator()(const osg::Vec3& a, const osg::Vec3& b, bool) {
        if (target_->rule.joinsSegments())
            followRun(a, b);
        if (strokes_.volume->excludes(a, b) || !clip({a, b}, gui_objects::clip_line, strokes_))
            return;
        const osg::Vec3d from = pieceVertex(0), to = pieceVertex(1);
        const osg::Vec4d start = osg::Vec4d(from, 1) * target_->localToWindow;
        const osg::Vec4d end = osg::Vec4d(to, 1) * target_->localToWindow;
        const std::optional<double> along = findLinePixel(a, b, toWindow(start), toWindow(end));
        if (along) {
            // The same fraction of the way across the window lies elsewhere on the line in perspective.
            const double t = *along * start.w() / (*along * start.w() + (1 - *along) * end.w());
            offer(from + (to - from) * t);
        }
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

    /// Leaves what the cutter keeps in the piece, and tells whether anything is left.
    bool clip(std::initializer_list<osg::Vec3> corners, Clip clipPiece, const Cutter& cutter) {
        piece_.clear();
        for (const osg::Vec3& corner : corners)
            piece_.points.push_back({corner.x(), corner.y(), corner.z()});
        clipPiece(piece_, cutter.planes);
        return !piece_.points.empty();
    }
    osg::Vec3d pieceVertex(std::size_t index) const {
        const gui_objects::Point4d& point = piece_.points[index];
        return {point.x, point.y, point.z};
    }

    void offerClipped(std::initializer_list<osg::Vec3> corners, Clip clipPiece, const Cutter& cutter) {
        if (!clip(corners, clipPiece, cutter))
            return;
        osg::Vec3d sum;
        for (std::size_t i = 0; i < piece_.getSize(); ++i)
            sum += pieceVertex(i);
        offer(sum / static_cast<double>(piece_.getSize()));
    }

    /// A segment that begins where the last one ended continues its run, whose segments a strip joins and
    /// whose ends it caps; a loop's last segment is joined to its first instead.
    void followRun(const osg::Vec3& a, const osg::Vec3& b) {
        if (last_ && last_->second == a) {
            offerJoin(last_->first, a, b);
        } else {
            if (last_)
                offerCap(last_->first, last_->second);
            first_ = {a, b};
            offerCap(b, a);
        }
        if (closesRuns_ && b == first_->first && *first_ != std::pair(a, b))
            offerJoin(a, b, first_->second);
        last_ = {a, b};
    }
    void offerJoin(const osg::Vec3& before, const osg::Vec3& corner, const osg::Vec3& after) {
        if (!target_->joinReach.excludes(corner) &&
            target_->rule.coloursJoin(toWindow(before), toWindow(corner), toWindow(after), target_->pixels))
            offer(corner);
    }
    void offerCap(const osg::Vec3& from, const osg::Vec3& end) {
        if (!closesRuns_ && !target_->joinReach.excludes(end) &&
            target_->rule.coloursCap(toWindow(from), toWindow(end), target_->pixels))
            offer(end);
    }

    /// Of the piece between `start` and `end` of the segment from `a` to `b`. Vertices that the rasteriser
    /// moves are moved before the segment is cut, where both lie in front of the eye.
    std::optional<double> findLinePixel(const osg::Vec3& a, const osg::Vec3& b, const osg::Vec2d& start,
                                        const osg::Vec2d& end) const {
        const osg::Vec4d wholeA = osg::Vec4d(a, 1) * target_->localToWindow;
        const osg::Vec4d wholeB = osg::Vec4d(b, 1) * target_->localToWindow;
        if (!(target_->rule.movesVertices() && wholeA.w() > 0 && wholeB.w() > 0))
            return target_->rule.findLinePixel(start, end, target_->pixels);
        const osg::Vec2d windowA = toWindow(wholeA), direction = toWindow(wholeB) - windowA;
        const auto fraction = [&](const osg::Vec2d& p) {
            return (p - windowA) * direction / direction.length2();
        };
        return target_->rule.findLinePixel(windowA, windowA + direction, target_->pixels, fraction(start),
                                           fraction(end));
    }
    static osg::Vec2d toWindow(const osg::Vec4d& point) {
        return {point.x() / point.w(), point.y() / point.w()};
    }

    osg::Vec2d toWindow(const osg::Vec3& point) const {
        const osg::Vec3d window = osg::Vec3d(point) * target_->localToWindow;
        return {window.x(), window.y()};
    }

    void offer(const osg::Vec3d& point) {
        const double distance = -(point * *modelView_).z();
        if (std::isfinite(distance) && (!nearest_ || distance < nearest_->distance))
            nearest_ = {point, distance};
    }

    Cutter faces_;
    Cutter strokes_;
    const StrokeTarget* target_ = nullptr;
    bool closesRuns_ = false;
    /// The first and the last segment of the latest run of segments that meet.
    std::optional<std::pair<osg::Vec3, osg::Vec3>> first_, last_;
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
                                             const StrokeTarget& forStrokes, const osg::Matrixd& modelView) {
    const auto isFinite = [](const osg::Vec4d& plane) { return std::isfinite(plane.length2()); };
    if (!std::ranges::all_of(forStrokes.reach.getPlanes(), isFinite))
        return std::nullopt;

    const osg::Geometry* geometry = drawable.asGeometry();
    const bool loops = forStrokes.rule.joinsSegments() && geometry &&
                       std::ranges::any_of(geometry->getPrimitiveSetList(),
                                           [](const auto& set) { return set->getMode() == GL_LINE_LOOP; });
    osg::TemplatePrimitiveFunctor<NearestPointFinder> finder;
    finder.setView(forFaces, forStrokes, modelView, loops);
    drawable.accept(finder);
    return finder.finish();
}

} // namespace kz::openscenegraph
