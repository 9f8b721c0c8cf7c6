#pragma once

#include "gui_objects/Color.h"
#include "gui_objects/Geometry.h"

#include <span>
#include <vector>

/// Clipping in homogeneous coordinates. A plane keeps the points with normal · (x, y, z) >= offset * w, so
/// the left edge of clip space is the normal (1, 0, 0) with the offset -1. A point that is not finite is
/// dropped with the segments or the polygon that it belongs to. Any thread.
namespace gui_objects {

struct TextureCoord {
    double s = 0, t = 0;
};

/// The vertices of a polygon or a line. Each attribute is either empty or as long as the points.
struct VertexVector {
    std::vector<Point4d> points;
    std::vector<Color4d> colors;
    std::vector<Vector3d> normals;
    std::vector<TextureCoord> textureCoords;
    std::vector<double> distances; ///< along the line, by which its dashes are placed

    std::size_t getSize() const { return points.size(); }
    /// After the division by w.
    Point3d getProjectedVertex(std::size_t index) const {
        const Point4d& p = points[index];
        return {p.x / p.w, p.y / p.w, p.z / p.w};
    }
    /// Keeps the memory, so a vector that is used again and again stops allocating.
    void clear();
};

/// What is left of a line: runs of at least two vertices, one after another.
struct LinePieces {
    VertexVector vertices;
    std::vector<std::size_t> lengths;
};

using ClipPlanes = std::span<const Plane3d>;

/// Leaves what is inside, with its winding: at least three vertices, or none.
void clip_polygon(VertexVector& polygon, ClipPlanes planes);
/// Leaves what is inside of a segment: two vertices, or none.
void clip_line(VertexVector& segment, ClipPlanes planes);
/// Replaces the pieces.
void clip_linestrip(const VertexVector& strip, ClipPlanes planes, LinePieces& pieces);
/// For a loop whose last vertex repeats its first; a piece that runs through that vertex stays in one.
/// False when nothing was cut, and the one piece is the loop itself.
bool clip_lineloop(const VertexVector& loop, ClipPlanes planes, LinePieces& pieces);

} // namespace gui_objects
