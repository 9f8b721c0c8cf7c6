/*
 * Cuts polygons, segments, strips and loops in homogeneous coordinates to the inside of a set of
 * planes, carrying colours, normals and other vertex data along. Polygons are cut by one plane
 * after another. Lines are walked by a writer that copies runs of inside vertices whole, hands the
 * segments between them to the segment cutter and joins the results into pieces.
 */
#include "gui_objects/Clipping.h"

#include <algorithm>

namespace gui_objects {
namespace {

double mix(double a, double b, double t) {
    return a + (b - a) * t;
}
Point4d mix(const Point4d& a, const Point4d& b, double t) {
    return {mix(a.x, b.x, t), mix(a.y, b.y, t), mix(a.z, b.z, t), mix(a.w, b.w, t)};
}
Color4d mix(const Color4d& a, const Color4d& b, double t) {
    return {mix(a.red, b.red, t), mix(a.green, b.green, t), mix(a.blue, b.blue, t), mix(a.alpha, b.alpha, t)};
}
Vector3d mix(const Vector3d& a, const Vector3d& b, double t) {
    return a + (b - a) * t;
}
TextureCoord mix(const TextureCoord& a, const TextureCoord& b, double t) {
    return {mix(a.s, b.s, t), mix(a.t, b.t, t)};
}

/// Calls the action with each list that the source has, and the same list of the target.
template <class Action>
void forEachList(const VertexVector& source, VertexVector& target, Action action) {
    // The other lists are either empty or as long as the points, since callers use the same vertex
    // indices for all of them.
    action(source.points, target.points);
    if (!source.colors.empty())
        action(source.colors, target.colors);
    if (!source.normals.empty())
        action(source.normals, target.normals);
    if (!source.textureCoords.empty())
        action(source.textureCoords, target.textureCoords);
    if (!source.distances.empty())
        action(source.distances, target.distances);
}

// The source must not be the target, because a vector cannot insert a range of its own elements.
void append(const VertexVector& source, std::size_t first, std::size_t count, VertexVector& target) {
    forEachList(source, target, [=](const auto& from, auto& to) {
        const auto run = std::span(from).subspan(first, count);
        to.insert(to.end(), run.begin(), run.end());
    });
}

/// Positive inside.
double distance(const Plane3d& plane, const Point4d& p) {
    // Scaling the offset by w avoids a division. For normal (1, 0, 0) and offset 0.5, the point
    // (2, 0, 0, 2) stands for x = 1 and gives 2 - 0.5 * 2 = 1, so it is inside.
    return dot(plane.getNormal(), {p.x, p.y, p.z}) - plane.getOffset() * p.w;
}

bool isFinite(const Point4d& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && std::isfinite(p.w);
}

bool isInside(const Plane3d& plane, const Point4d& p) {
    return distance(plane, p) >= 0;
}

bool isInside(ClipPlanes planes, const Point4d& p) {
    for (const Plane3d& plane : planes)
        if (!isInside(plane, p))
            return false;
    // An infinite coordinate can lie on the inner side of every plane, so it needs a test of its
    // own.
    return isFinite(p);
}

bool areBeyondOnePlane(ClipPlanes planes, std::span<const Point4d> points) {
    // Ends outside different planes prove nothing, as the line between them may still cross the
    // inside; only a plane that has all points beyond it does.
    return std::ranges::any_of(planes, [=](const Plane3d& plane) {
        return std::ranges::none_of(points, [&](const Point4d& p) { return isInside(plane, p); });
    });
}

/// How far along an edge the plane is. Measured from the end that stays, the crossing is as exact as that
/// end, and the same for both faces that share the edge.
double crossing(const Plane3d& plane, const Point4d& inside, const Point4d& outside) {
    const double kept = distance(plane, inside);
    // With distances 3 and -1 this is 3 / (3 + 1) = 0.75. The divisor is positive, as the inside
    // distance is at least 0 and the other is negative.
    return kept / (kept - distance(plane, outside));
}

// Goes round the edges, keeping inside vertices and adding a vertex at each crossing. A triangle
// with distances 1, 1 and -1 comes out with four vertices: the first two, then a cut at 0.5 on
// each edge to the third.
void clipToPlane(const VertexVector& polygon, const Plane3d& plane, VertexVector& result) {
    result.clear();
    for (std::size_t here = 0; here < polygon.getSize(); ++here) {
        const std::size_t next = (here + 1) % polygon.getSize();
        const bool keep = isInside(plane, polygon.points[here]);
        if (keep)
            append(polygon, here, 1, result);
        if (keep == isInside(plane, polygon.points[next]))
            continue;
        const std::size_t in = keep ? here : next;
        const std::size_t out = keep ? next : here;
        // At 0 the inside vertex lies on the plane and is itself kept, so a crossing would only
        // repeat it.
        if (const double t = crossing(plane, polygon.points[in], polygon.points[out]); t > 0)
            forEachList(polygon, result,
                        [=](const auto& from, auto& to) { to.push_back(mix(from[in], from[out], t)); });
    }
}

/// Gathers pieces from runs of vertices.
class PieceWriter {
public:
    explicit PieceWriter(LinePieces& pieces) : pieces_(pieces) {
        pieces.vertices.clear();
        pieces.lengths.clear();
    }

    /// A run that goes on from the last piece starts with the vertex that ended it.
    void add(const VertexVector& source, std::size_t first, std::size_t count, bool goesOn) {
        const std::size_t shared = goesOn && !pieces_.lengths.empty() ? 1 : 0;
        if (shared == 0)
            pieces_.lengths.push_back(0);
        append(source, first + shared, count - shared, pieces_.vertices);
        pieces_.lengths.back() += count - shared;
    }

    /// Adds what is inside of the part of a line from one vertex to another.
    void addClipped(const VertexVector& line, std::size_t first, std::size_t last, ClipPlanes planes) {
        for (std::size_t at = first; at < last;) {
            std::size_t end = at;
            while (end <= last && isInside(planes, line.points[end]))
                ++end;
            // If vertices 0 to 2 of a strip are inside and 3 is not, the run gives a piece of
            // length 3. The walk resumes at vertex 2, and the cut segment from there shares that
            // vertex and adds only its crossing, for a length of 4.
            if (end > at + 1) {
                add(line, at, end - at, open_);
                open_ = true;
                at = end - 1;
            } else {
                addCutSegment(line, at++, planes);
            }
        }
    }

private:
    void addCutSegment(const VertexVector& line, std::size_t first, ClipPlanes planes) {
        segment_.clear();
        if (!areBeyondOnePlane(planes, std::span(line.points).subspan(first, 2))) {
            append(line, first, 2, segment_);
            clip_line(segment_, planes);
        }
        const bool visible = segment_.getSize() == 2;
        if (visible)
            add(segment_, 0, 2, open_);
        // If the far end was cut off, the piece ends at the crossing, and whatever comes next must
        // start a new one.
        open_ = visible && isInside(planes, line.points[first + 1]);
    }

    LinePieces& pieces_;
    VertexVector segment_;
    bool open_ = false; ///< the last piece ends at the vertex that comes next
};

} // namespace

void VertexVector::clear() {
    forEachList(*this, *this, [](const auto&, auto& list) { list.clear(); });
}

void clip_polygon(VertexVector& polygon, ClipPlanes planes) {
    // Swapped with the polygon after each cut, so its memory is used again by later cuts on the
    // same thread.
    thread_local VertexVector scratch;
    for (const Plane3d& plane : planes) {
        if (!std::ranges::all_of(polygon.points, isFinite))
            break;
        if (std::ranges::all_of(polygon.points, [&](const Point4d& p) { return isInside(plane, p); }))
            continue;
        clipToPlane(polygon, plane, scratch);
        std::swap(polygon, scratch);
    }
    if (polygon.getSize() < 3 || !std::ranges::all_of(polygon.points, isFinite))
        polygon.clear();
}

void clip_line(VertexVector& segment, ClipPlanes planes) {
    if (segment.getSize() != 2)
        return segment.clear();
    for (const Plane3d& plane : planes) {
        const bool keepFirst = isInside(plane, segment.points[0]);
        if (keepFirst && isInside(plane, segment.points[1]))
            continue;
        const std::size_t in = keepFirst ? 0 : 1;
        const std::size_t out = 1 - in;
        // An end that lies on the plane while the other is outside leaves only a point, so the
        // segment is dropped, as it is when both ends are outside.
        if (!(distance(plane, segment.points[in]) > 0))
            return segment.clear();
        const double t = crossing(plane, segment.points[in], segment.points[out]);
        // Overwrites the outside end in place, so the segment keeps its direction and its inside
        // end stays exact.
        forEachList(segment, segment,
                    [=](const auto& from, auto& to) { to[out] = mix(from[in], from[out], t); });
    }
    if (!std::ranges::all_of(segment.points, isFinite))
        segment.clear();
}

void clip_linestrip(const VertexVector& strip, ClipPlanes planes, LinePieces& pieces) {
    // Made even for a strip that is too short to draw, since this empties the pieces of an earlier
    // call.
    PieceWriter writer(pieces);
    if (strip.getSize() > 1)
        writer.addClipped(strip, 0, strip.getSize() - 1, planes);
}

bool clip_lineloop(const VertexVector& loop, ClipPlanes planes, LinePieces& pieces) {
    const auto outside =
        std::ranges::find_if(loop.points, [=](const Point4d& p) { return !isInside(planes, p); });
    if (outside == loop.points.end()) {
        clip_linestrip(loop, planes, pieces);
        return false;
    }
    // Going round from a vertex outside, no piece is broken where the loop closes.
    const auto start = static_cast<std::size_t>(outside - loop.points.begin());
    // With vertices 0 to 4 and 2 the first outside, the walks cover 2 to 4 and then 0 to 2. One
    // writer serves both, so a piece open at the end of the first goes on in the second.
    PieceWriter writer(pieces);
    writer.addClipped(loop, start, loop.getSize() - 1, planes);
    writer.addClipped(loop, 0, start, planes);
    return true;
}

} // namespace gui_objects
