#include "render/painter/SortPoly.h"

#include "render/painter/Primitives.h"
#include "scene/Tolerances.h"

#include <algorithm>
#include <optional>
#include <ostream>

namespace kz::openscenegraph {
namespace {

/// How far apart in depth things may be, and still count as lying in one plane.
constexpr float planeTolerance = 0.001F;
/// Edges that meet at a smaller angle count as parallel, since rounding alone may have made them cross.
constexpr double leastCrossingSine = 0.001;
/// Stands in for the plane of a point. It faces the viewer.
constexpr gui_objects::Plane3d defaultSortPlane;

gui_objects::Point3d asPoint(const osg::Vec3f& v) {
    return {v.x(), v.y(), v.z()};
}

bool coincideOnScreen(const osg::Vec3f& a, const osg::Vec3f& b) {
    return isNearlyEqualFloat(a.x(), b.x()) && isNearlyEqualFloat(a.y(), b.y());
}

osg::Vec2d screenOffset(const osg::Vec3f& from, const osg::Vec3f& to) {
    return osg::Vec2d(to.x(), to.y()) - osg::Vec2d(from.x(), from.y());
}

double cross(const osg::Vec2d& a, const osg::Vec2d& b) {
    return a.x() * b.y() - a.y() * b.x();
}

struct Edge {
    const osg::Vec3f& from;
    const osg::Vec3f& to;

    osg::Vec2d direction() const { return screenOffset(from, to); }
    double depthAt(double share) const { return interpolateLinear(share, from.z(), to.z()); }
};

/// The edges of a polygon, without a last vertex that only repeats the first.
class Outline {
public:
    explicit Outline(const SortPoly& polygon) : vertices_(polygon.getVertices()) {
        if (vertices_.size() > 1 && coincideOnScreen(vertices_.front(), vertices_.back()))
            vertices_ = vertices_.first(vertices_.size() - 1);
    }

    std::size_t getNumEdges() const { return isClosed() ? vertices_.size() : vertices_.size() - 1; }
    /// A closed outline starts with its closing edge.
    Edge getEdge(std::size_t i) const {
        if (!isClosed())
            return {vertices_[0], vertices_[1]};
        return {i == 0 ? vertices_.back() : vertices_[i - 1], vertices_[i]};
    }

private:
    bool isClosed() const { return vertices_.size() > 2; }

    std::span<const osg::Vec3f> vertices_;
};

bool shareAnEnd(const Edge& a, const Edge& b) {
    return coincideOnScreen(a.from, b.from) || coincideOnScreen(a.from, b.to) ||
           coincideOnScreen(a.to, b.from) || coincideOnScreen(a.to, b.to);
}

/// How much farther `a` is than `b` where they cross on the screen; nothing if they do not.
std::optional<double> depthDifferenceAtCrossing(const Edge& a, const Edge& b) {
    // Any determinant counts: a fixed least one would hide every crossing of the short edges of a fine mesh.
    double s = 0;
    double t = 0;
    if (!segmentsIntersect(a.from.x(), a.from.y(), a.to.x(), a.to.y(), b.from.x(), b.from.y(), b.to.x(),
                           b.to.y(), s, t, 0) ||
        shareAnEnd(a, b))
        return std::nullopt;
    const osg::Vec2d u = a.direction();
    const osg::Vec2d v = b.direction();
    if (std::abs(cross(u, v)) <= leastCrossingSine * u.length() * v.length())
        return std::nullopt;
    return a.depthAt(s) - b.depthAt(t);
}

enum class Place { Outside, OnEdge, Inside };

/// Where the point lies on the screen, among the triangles that fan out from the face's first vertex.
Place locate(const osg::Vec3f& point, std::span<const osg::Vec3f> face) {
    const auto isShare = [](double value) { return 0 <= value && value <= 1; };
    const osg::Vec2d offset = screenOffset(face[0], point);
    for (std::size_t m = 2; m < face.size(); ++m) {
        const osg::Vec2d u = screenOffset(face[0], face[m - 1]);
        const osg::Vec2d v = screenOffset(face[0], face[m]);
        const double area = cross(u, v);
        if (area == 0)
            continue;
        const double a = cross(offset, v) / area;
        const double b = cross(u, offset) / area;

        const bool onFirstEdge = m == 2 && isNearlyEqualDouble(b, 0) && isShare(a);
        const bool onOuterEdge = isNearlyEqualDouble(a + b, 1) && isShare(b);
        const bool onLastEdge = m + 1 == face.size() && isNearlyEqualDouble(a, 0) && isShare(b);
        if (onFirstEdge || onOuterEdge || onLastEdge)
            return Place::OnEdge;
        if (isShare(b) && a >= 0 && a + b <= 1)
            return Place::Inside;
    }
    return Place::Outside;
}

/// Whether `inner` lies in `outer`. Their outlines do not cross, so one vertex clear of them both decides.
bool containsVertexOf(const SortPoly& inner, const SortPoly& outer) {
    if (!outer.isFace())
        return false;
    for (const osg::Vec3f& vertex : inner.getVertices()) {
        const auto isThere = [&](const osg::Vec3f& corner) { return coincideOnScreen(corner, vertex); };
        if (std::ranges::any_of(outer.getVertices(), isThere))
            continue;
        if (const Place place = locate(vertex, outer.getVertices()); place != Place::OnEdge)
            return place == Place::Inside;
    }
    return true;
}

std::optional<PlaneSide> classifyByDepthRange(const osg::BoundingBoxf& a, const osg::BoundingBoxf& b) {
    if (a.zMin() - b.zMax() > -planeTolerance) {
        if (a.zMax() - b.zMax() > planeTolerance)
            return PlaneSide::Near;
        if (std::abs(a.zMax() - b.zMin()) < planeTolerance)
            return PlaneSide::Coplanar;
    } else if (b.zMin() - a.zMax() > -planeTolerance && b.zMax() - a.zMax() > planeTolerance) {
        return PlaneSide::Far;
    }
    return std::nullopt;
}

/// The least and the greatest distance of the polygon's vertices from the plane.
std::pair<double, double> distanceRange(const gui_objects::Plane3d& plane, const SortPoly& polygon) {
    std::pair range(HUGE_VAL, -HUGE_VAL);
    for (const osg::Vec3f& vertex : polygon.getVertices()) {
        const double distance = plane.distance(asPoint(vertex));
        range = {std::min(range.first, distance), std::max(range.second, distance)};
    }
    return range;
}

} // namespace

SortPoly::SortPoly(std::span<const osg::Vec3f> positions, std::span<const unsigned> indices,
                   const osg::Matrixd& modelViewProjection) {
    bool finite = true;
    for (const unsigned index : indices) {
        if (index >= positions.size())
            throw InvalidPrimitiveException();
        const osg::Vec3f vertex = osg::Vec3d(positions[index]) * modelViewProjection;
        finite =
            finite && std::isfinite(vertex.x()) && std::isfinite(vertex.y()) && std::isfinite(vertex.z());
        vertices_[size_++] = vertex;
        bounds_.expandBy(vertex);
    }
    if (!finite) {
        size_ = 0;
        bounds_.set({}, {});
    }
}

gui_objects::Plane3d SortPoly::getPlane() const {
    if (size_ < 2)
        return defaultSortPlane;
    const gui_objects::Point3d last = asPoint(getVertices().back());
    gui_objects::Vector3d normal;
    gui_objects::Point3d previous = last;
    for (const osg::Vec3f& vertex : getVertices()) {
        normal = normal + gui_objects::newell_area(previous, asPoint(vertex));
        previous = asPoint(vertex);
    }
    if (normal.z < 0)
        normal = normal * -1;
    if (normal.length() == 0)
        normal = defaultSortPlane.getNormal();
    return {normal, dot(normal, last)};
}

bool SortPoly::isPlanar() const {
    if (size_ < 4)
        return true;
    const auto [least, greatest] = distanceRange(getPlane(), *this);
    return greatest - least <= planeTolerance;
}

std::ostream& operator<<(std::ostream& out, const SortPoly& polygon) {
    const osg::BoundingBoxf& bounds = polygon.getBounds();
    out << " x = {" << bounds.xMin() << ',' << bounds.xMax() << '}';
    out << " y = {" << bounds.yMin() << ',' << bounds.yMax() << '}';
    out << " verts = {";
    for (const osg::Vec3f& vertex : polygon.getVertices())
        out << '<' << vertex.x() << ' ' << vertex.y() << ' ' << vertex.z() << '>';
    const gui_objects::Plane3d plane = polygon.getPlane();
    const gui_objects::Vector3d& normal = plane.getNormal();
    out << "} plane = {" << normal.x << ',' << normal.y << ',' << normal.z << ',' << plane.getOffset() << '}';
    return out << " degen = " << polygon.isEmpty();
}

Overlap compareSortPolys(const SortPoly& first, const SortPoly& second) {
    // Where two edges meet in space, rounding must not decide: a line would vanish under the face it lies on.
    const bool lineAndFace = first.isFace() != second.isFace();
    const auto meet = [&](double difference) {
        return lineAndFace ? std::abs(difference) < planeTolerance : isNearlyEqualFloat(difference, 0);
    };

    bool edgesMeet = false;
    const Outline a(first);
    const Outline b(second);
    for (std::size_t i = 0; i < a.getNumEdges(); ++i) {
        for (std::size_t j = 0; j < b.getNumEdges(); ++j) {
            const std::optional<double> difference = depthDifferenceAtCrossing(a.getEdge(i), b.getEdge(j));
            if (difference && !meet(*difference))
                return *difference > 0 ? Overlap::SecondOnTop : Overlap::FirstOnTop;
            edgesMeet = edgesMeet || difference;
        }
    }
    const bool overlap = edgesMeet || containsVertexOf(first, second) || containsVertexOf(second, first);
    return overlap ? Overlap::Undecided : Overlap::None;
}

PlaneSide classifyAgainstPlane(const SortPoly& polygon, const SortPoly& other) {
    if (const std::optional<PlaneSide> side = classifyByDepthRange(polygon.getBounds(), other.getBounds()))
        return *side;
    if (!polygon.isFace())
        return PlaneSide::Both;

    const auto [least, greatest] = distanceRange(polygon.getPlane(), other);
    const bool nearer = least <= -planeTolerance;
    if (greatest >= planeTolerance)
        return nearer ? PlaneSide::Both : PlaneSide::Far;
    return nearer ? PlaneSide::Near : PlaneSide::Coplanar;
}

} // namespace kz::openscenegraph
