/*
 * Finds which side of a face is seen, drops culled faces, clips the rest and hands them to the
 * surface. A quadrilateral goes there in one fill if it is convex, of one shade and wholly inside
 * the volume; otherwise it becomes two triangles. `paintTriangle` leaves its clipped polygon in
 * `polygon_`, from which `paintClipped` reads it, so the two must run in that order.
 */
#include "kzcore/painter/FacePainter.h"

namespace kz::renderer {

using namespace gui_objects;

std::optional<Side> FacePainter::getShownSide(const Point4d& a, const Point4d& b, const Point4d& c) const {
    // Unlike the area on the surface, this determinant keeps its meaning for corners behind the eye.
    const double turn = dot({a.x, a.y, a.w}, cross({b.x, b.y, b.w}, {c.x, c.y, c.w}));
    if (turn == 0 || !std::isfinite(turn))
        return std::nullopt;
    // A negative determinant means clockwise. The corners (0, 0), (1, 0), (0, 1) with w = 1 give
    // 1, so under a clockwise front face they show their back, and culling back faces drops them.
    const bool front = (turn < 0) == (attributes_.frontFace == Winding::Clockwise);
    if (attributes_.culling && front != attributes_.cullBackFaces)
        return std::nullopt;
    return front ? Side::Front : Side::Back;
}

void FacePainter::paintTriangle(unsigned primitive, const std::array<unsigned, 3>& corners) {
    const std::array positions{vertices_.getPosition(corners[0]), vertices_.getPosition(corners[1]),
                               vertices_.getPosition(corners[2])};
    const std::optional<Side> side = getShownSide(positions[0], positions[1], positions[2]);
    if (!side)
        return;
    polygon_.clear();
    for (std::size_t i = 0; i < corners.size(); ++i)
        ViewVolume::append(polygon_, positions[i],
                           vertices_.getShade(primitive, corners[i], corners.back(), *side));
    clip_polygon(polygon_, volume_.getPlanes());
    if (polygon_.getSize() > 0)
        paintClipped();
}

void FacePainter::paintClipped() {
    std::vector<ShadedPoint> points;
    std::vector<Point2d> outline;
    for (std::size_t i = 0; i < polygon_.getSize(); ++i)
        outline.push_back(points.emplace_back(volume_.toSurface(polygon_, i)).position);

    const Shade& first = points.front().shade;
    if (std::ranges::all_of(points, [&](const ShadedPoint& point) { return point.shade == first; })) {
        surface_.fillFace(outline, first.resolve(vertices_.getTexture()));
        return;
    }
    // A clipped triangle is still convex, so a fan from the first point covers it: five points
    // give (0, 1, 2), (0, 2, 3) and (0, 3, 4).
    for (std::size_t i = 2; i < points.size(); ++i)
        surface_.shadeTriangle({points[0], points[i - 1], points[i]}, vertices_.getTexture());
}

void FacePainter::paintQuad(unsigned primitive, const std::array<unsigned, 4>& corners) {
    if (paintWhole(primitive, corners))
        return;
    // Both halves end at the last corner, whose colour counts under flat shading.
    const auto [a, b, c, d] = corners;
    paintTriangle(primitive, {a, b, d});
    paintTriangle(primitive, {b, c, d});
}

bool FacePainter::paintWhole(unsigned primitive, const std::array<unsigned, 4>& corners) {
    std::array<Point4d, 4> positions;
    std::ranges::transform(corners, positions.begin(),
                           [&](unsigned corner) { return vertices_.getPosition(corner); });
    const std::optional<Side> side = getShownSide(positions[0], positions[1], positions[2]);
    // The first three corners may merely lie on one line, so the two triangles still have to
    // decide.
    if (!side)
        return false;

    const Shade shade = vertices_.getShade(primitive, corners.back(), *side);
    std::array<Point2d, 4> outline;
    // Equal turns at all four corners prove the outline convex. One corner that fails sends the
    // quadrilateral to the triangles, before anything is painted.
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const bool plain =
            volume_.contains(positions[i]) &&
            getShownSide(positions[i], positions[(i + 1) % 4], positions[(i + 2) % 4]) == side &&
            vertices_.getShade(primitive, corners[i], corners.back(), *side) == shade;
        if (!plain)
            return false;
        outline[i] = volume_.toSurface(positions[i]);
    }
    surface_.fillFace(outline, shade.resolve(vertices_.getTexture()));
    return true;
}

} // namespace kz::renderer
