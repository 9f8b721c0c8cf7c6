/*
 * Builds the outline and the face of a marker shape about the origin, in points. Polygons and
 * crosses come from tables of corners scaled by half the marker's size, while circles are divided
 * according to their size in pixels. Each builder returns the shape twice, as a geometry with its
 * own state and as indexed lines or triangles, and derives both from one list of vertices. An
 * entry in cornersOf is what makes a code a polygon, and so gives it a face and a closed outline.
 */
#include "lines_text/markers/MarkerShapes.h"

#include "arrays/GeometryCullCallback.h"
#include "lines_text/LineWidth.h"
#include "peers/PeerState.h"

#include <osg/PolygonOffset>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>
#include <utility>

namespace kz::openscenegraph {
namespace {

using enum graphics::datatype::PrimMarkerStyle;

/// In units of half the marker's size.
struct Corner {
    float x, y;
};

constexpr float diagonal = 0.7071068f;
constexpr float side = 0.78f;
// These make an equilateral triangle with its centroid at the origin: the tip lies at apex, the
// opposite side at half that distance. On a 10-point marker the tip is 6.67 points from the
// centre, beyond the nominal 5.
constexpr float apex = 1.333f, base = 0.5f * apex, wing = 0.866f * apex;

/// OpenGL cuts the ends of a wide line square to its longer axis. On an exact diagonal rounding would choose
/// the axis, and differently in each tile, so the diagonals lean a hair towards the horizontal.
constexpr float lean = 1.0f / 4096;

// Plus and cross list the two ends of each line in turn, whereas the polygons below go round their
// outline. The choice between separate lines and a loop rests on this.
constexpr Corner plus[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
constexpr Corner cross[] = {{-1 - lean, -1}, {1 + lean, 1}, {-1 - lean, 1}, {1 + lean, -1}};
constexpr Corner box[] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};

constexpr Corner square[] = {{-side, -side}, {-side, side}, {side, side}, {side, -side}};
constexpr Corner diamond[] = {{0, -apex}, {1, 0}, {0, apex}, {-1, 0}};
constexpr Corner triangleDown[] = {{0, -apex}, {wing, base}, {-wing, base}};
constexpr Corner triangleUp[] = {{-wing, -base}, {wing, -base}, {0, apex}};
constexpr Corner triangleRight[] = {{-base, wing}, {apex, 0}, {-base, -wing}};
constexpr Corner triangleLeft[] = {{-apex, 0}, {base, wing}, {base, -wing}};
// clang-format off
constexpr Corner fivePointStar[] = { // a point, then the notch after it
    {-0.95106f, 0.30902f},  {-0.235116f, 0.30902f},
    {0, 1},                 {0.235116f, 0.30902f},
    {0.95106f, 0.30902f},   {0.380424f, -0.123608f},
    {0.58779f, -0.80902f},  {0, -0.4f},
    {-0.58779f, -0.80902f}, {-0.380424f, -0.123608f}};
// Like the other star, it can be filled by a fan about the origin, since each corner is in
// straight view of the centre.
constexpr Corner sixPointStar[] = {
    {-0.8660254f, 0.5f},  {-0.288675f, 0.5f},
    {0, 1},               {0.288675f, 0.5f},
    {0.8660254f, 0.5f},   {0.5f, 0},
    {0.8660254f, -0.5f},  {0.288675f, -0.5f},
    {0, -1},              {-0.288675f, -0.5f},
    {-0.8660254f, -0.5f}, {-0.5f, 0}};
// clang-format on

/// Empty for a shape that is not a polygon.
std::span<const Corner> cornersOf(MarkerShapeCode code) {
    switch (code) {
    case Square: return square;
    case Diamond: return diamond;
    case TriangleDown: return triangleDown;
    case TriangleUp: return triangleUp;
    case TriangleRight: return triangleRight;
    case TriangleLeft: return triangleLeft;
    case FivePointStar: return fivePointStar;
    case SixPointStar: return sixPointStar;
    default: return {};
    }
}

void addCorners(osg::Vec3Array& vertices, std::span<const Corner> corners, float scale) {
    for (const Corner& corner : corners)
        vertices.push_back({corner.x * scale, corner.y * scale, 0});
}

// The first point lies at angle zero and is not repeated at the end: 4 segments give 0, 90, 180
// and 270 degrees. Closing the ring is left to the line loop or to the face builder.
void addCircle(osg::Vec3Array& vertices, double radius, int segments) {
    for (int i = 0; i < segments; ++i) {
        const double angle = 2 * std::numbers::pi / segments * i;
        vertices.push_back(osg::Vec3d(radius * std::cos(angle), radius * std::sin(angle), 0));
    }
}

SeparatePrimitives separateLines(const osg::Vec3Array& vertices, bool loop) {
    SeparatePrimitives out{GL_LINES, {vertices.begin(), vertices.end()}, {}};
    const auto count = static_cast<GLuint>(vertices.size());
    // Four vertices give 0-1, 1-2, 2-3 and 3-0; the remainder makes the last line return to the
    // start.
    for (GLuint i = 0; loop && count > 1 && i < count; ++i)
        out.indices.insert(out.indices.end(), {i, (i + 1) % count});
    // Takes the vertices in pairs, 0-1 then 2-3. Writing i + 1 < count rather than i < count - 1
    // keeps the unsigned count from wrapping when there are no vertices.
    for (GLuint i = 0; !loop && i + 1 < count; i += 2)
        out.indices.insert(out.indices.end(), {i, i + 1});
    return out;
}

/// A fan about the centre, or, for a convex outline, about its first corner, which needs two triangles fewer.
SeparatePrimitives separateFan(const osg::Vec3Array& outline, bool convex) {
    SeparatePrimitives out{GL_TRIANGLES, {}, {}};
    if (!convex)
        out.vertices.emplace_back();
    out.vertices.insert(out.vertices.end(), outline.begin(), outline.end());
    const auto count = static_cast<GLuint>(out.vertices.size());
    for (GLuint i = 1; i + 1 < count; ++i)
        out.indices.insert(out.indices.end(), {0, i, i + 1});
    // Closes the fan about the centre. Ten star corners and the centre make 11 vertices; the loop
    // yields 9 triangles, and this one, 0-10-1, is the tenth.
    if (!convex && count > 2)
        out.indices.insert(out.indices.end(), {0, count - 1, 1});
    return out;
}

// Rounds to whole pixels and adds half a pixel: 5 points at 2 pixels per point are 10 pixels, then
// 10.5, or 5.25 points. A scale that is not positive returns the length unchanged, which avoids
// dividing by zero.
float snapLengthToPixelCentre(float length, double pixelsPerPoint) {
    return pixelsPerPoint > 0 ? (std::round(length * pixelsPerPoint) + 0.5) / pixelsPerPoint : length;
}

osg::ref_ptr<osg::Geometry> makeGeometry(const MarkerShape& shape, osg::Vec3Array& vertices, GLenum mode) {
    osg::ref_ptr geometry = new osg::Geometry;
    // Without vertices the geometry gets neither array nor primitives, but it is still returned,
    // so callers can set state on it.
    if (!vertices.empty()) {
        geometry->setVertexArray(&vertices);
        geometry->addPrimitiveSet(new osg::DrawArrays(mode, 0, static_cast<GLsizei>(vertices.size())));
    }
    if (!shape.clipping)
        disableClipping(*geometry->getOrCreateStateSet());
    return geometry;
}

void applyEdgeLineState(osg::StateSet& stateSet, float width) {
    // Switched off explicitly, so that an outline does not inherit an offset from a state set
    // above it.
    stateSet.setAttributeAndModes(new osg::PolygonOffset, osg::StateAttribute::OFF);
    applyLineWidthAndStipple(stateSet, LineStyle::Solid, width);
}

/// Pushes a face back, so that its outline wins the depth test.
void applyFacePolygonOffset(osg::StateSet& stateSet) {
    constexpr float factor = 1.5f;
    constexpr double bias = 0.0001;
    // The factor multiplies the slope in depth, which is zero for a face parallel to the screen;
    // there the constant bias alone separates face and outline.
    stateSet.setAttributeAndModes(new osg::PolygonOffset(factor, scalePolygonOffset(bias, bias)),
                                  protectedOn);
}

} // namespace

bool hasFace(MarkerShapeCode code) {
    return code == Circle || isPolygonal(code);
}

bool isPolygonal(MarkerShapeCode code) {
    return !cornersOf(code).empty();
}

int circleSegmentCount(double radius) {
    constexpr int fewest = 4, most = 200;
    constexpr double sagitta = 0.25;
    // Also catches a radius that is not a number, and tiny ones for which the arccosine below
    // would have no value.
    if (!(radius >= 1))
        return fewest;
    // A chord spanning twice the angle a strays from the circle by radius * (1 - cos a); solving
    // for a quarter pixel gives pi / a chords. A radius of 12 gives 15.36, cut to 15 and then made
    // even as 16. The limit is applied before the conversion to int, so a huge radius cannot
    // overflow it.
    const int count =
        static_cast<int>(std::min<double>(std::numbers::pi / std::acos(1 - sagitta / radius), most));
    return std::max(count + count % 2, fewest);
}

MarkerGeometry buildMarkerEdgeGeometry(const MarkerShape& shape, float edgeWidth, bool align) {
    const float half = shape.size / 2;
    const auto arm = [&](float length) {
        return align ? snapLengthToPixelCentre(length, shape.pixelsPerPoint) : length;
    };

    const osg::ref_ptr vertices = new osg::Vec3Array;
    if (shape.code == Plus || shape.code == Asterisk)
        addCorners(*vertices, plus, arm(half));
    // An asterisk passes both tests and collects four lines. The diagonal factor applies to each
    // coordinate, so these arms are about as long as those of the plus: on a 10-point marker, 3.54
    // across and 3.54 up make 5.
    if (shape.code == Cross || shape.code == Asterisk)
        addCorners(*vertices, cross, arm(diagonal * half));
    // Half the line width is added because the outer rim of the stroke is the larger circle, and
    // its chords would show first.
    if (shape.code == Circle)
        addCircle(*vertices, half, circleSegmentCount(half * shape.pixelsPerPoint + edgeWidth / 2));
    addCorners(*vertices, cornersOf(shape.code), half);

    const bool loop = hasFace(shape.code);
    osg::ref_ptr geometry = makeGeometry(shape, *vertices, loop ? GL_LINE_LOOP : GL_LINES);
    applyEdgeLineState(*geometry->getOrCreateStateSet(), edgeWidth);
    return {geometry, separateLines(*vertices, loop)};
}

MarkerGeometry buildMarkerFaceGeometry(const MarkerShape& shape, bool pickFacesOnly) {
    const float half = shape.size / 2;
    const bool round = shape.code == Circle && !pickFacesOnly;
    const std::span<const Corner> corners = shape.code == Circle ? box : cornersOf(shape.code);

    const osg::ref_ptr vertices = new osg::Vec3Array;
    if (round)
        addCircle(*vertices, half, circleSegmentCount(half * shape.pixelsPerPoint));
    else
        addCorners(*vertices, corners, half);
    // Only the stars have more than four corners, and only they are concave.
    const bool concave = !round && corners.size() > 4;
    // Must run before the vertices are extended below, because separateFan expects the bare
    // outline and adds a centre itself.
    SeparatePrimitives separate = separateFan(*vertices, !concave);

    GLenum mode = corners.size() == 3 ? GL_TRIANGLES : GL_QUADS;
    if (round || concave) {
        mode = GL_TRIANGLE_FAN;
        // The first corner is repeated before the centre goes in front; in the other order the
        // centre would be repeated and the fan left open. Ten star corners thus become 12
        // vertices.
        vertices->push_back(vertices->front());
        vertices->insert(vertices->begin(), osg::Vec3f());
    }

    osg::ref_ptr geometry = makeGeometry(shape, *vertices, mode);
    applyFacePolygonOffset(*geometry->getOrCreateStateSet());
    return {geometry, std::move(separate)};
}

} // namespace kz::openscenegraph
