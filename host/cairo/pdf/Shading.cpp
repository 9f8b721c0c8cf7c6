/*
 * Turns a triangle with texture and perspective into faces with linear colours, or into a clipped
 * image. addAsVectors first checks whether one blend can stand for the texture; if not, it cuts
 * the triangle into rows and then columns of texels. Each cell reaches the batch as a flat
 * outline, or as triangles that are quartered until their colours blend linearly. paintAsImage
 * draws at once without the batch, so faces collected before it have to be flushed first.
 */
#include "cairo/pdf/Shading.h"

#include "cairo/Pixels.h"
#include "gui_objects/RasterDraw2D.h"

namespace gui_objects::pdf {

using renderer::Texture;

namespace {

using Polygon = std::vector<ShadedPoint>;

/// Colours this close are not told apart.
constexpr double tolerance = 2.5 / 255;

// The largest difference among the four channels decides: with 8-bit colours, two steps apart
// count as equal and three do not.
bool isNear(const Color4d& a, const Color4d& b) {
    return std::max({std::abs(a.red - b.red), std::abs(a.green - b.green), std::abs(a.blue - b.blue),
                     std::abs(a.alpha - b.alpha)}) <= tolerance;
}

std::array<Point2d, 3> positionsOf(const ShadedTriangle& corners) {
    return {corners[0].position, corners[1].position, corners[2].position};
}

/// The first and last column and row of texels under the triangle.
Rectangle2i texelsUnder(const ShadedTriangle& corners, const Texture& texture) {
    const auto& [a, b, c] = corners;
    const auto [sMin, sMax] = std::minmax({a.shade.s, b.shade.s, c.shade.s});
    const auto [tMin, tMax] = std::minmax({a.shade.t, b.shade.t, c.shade.t});
    // Both ends are included, so columns 3 to 5 give a width of 2, and a single column gives 0.
    return {texture.getColumn(sMin), texture.getRow(tMin), texture.getColumn(sMax), texture.getRow(tMax)};
}

/// Whether the texels under the triangle are a stretch of a colormap that changes evenly.
bool isEvenRamp(const ShadedTriangle& corners, const Texture& texture) {
    const Rectangle2i texels = texelsUnder(corners, texture);
    const auto isBeyondEnds = [](const ShadedPoint& corner) {
        return corner.shade.s < 0 || corner.shade.s > 1;
    };
    if (texels.getHeight() > 0 || texels.getWidth() == 0 || std::ranges::any_of(corners, isBeyondEnds))
        return false;
    const auto colorAt = [&](int step) {
        return texture.at(texels.getXMin() + step, texels.getYMin()).asColor4d();
    };
    // Each texel has to be near the straight blend of the two end texels, and near the colour
    // halfway to the texel before it. The second test keeps coarse steps visible: 0, 10, 20 of 255
    // is perfectly straight, but each halfway colour lies 5 from its texel, above the tolerance of
    // 2.5.
    for (int step = 1; step <= texels.getWidth(); ++step) {
        const Color4d onRamp = mix(colorAt(0), colorAt(texels.getWidth()), double(step) / texels.getWidth());
        const Color4d atBorder = mix(colorAt(step - 1), colorAt(step), 0.5);
        if (!isNear(colorAt(step), onRamp) || !isNear(colorAt(step), atBorder))
            return false;
    }
    return true;
}

/// Quarters the triangle while the colours halfway along its edges are not those of a linear blend.
void addLinearParts(FaceBatch& batch, const ShadedTriangle& triangle, const auto& colorOf) {
    // Each level halves the edges, so one triangle becomes at most 4 * 4 * 4 * 4 = 256 parts. At
    // this depth a part is accepted even if it is not linear, which ends the loop.
    constexpr int maxDepth = 4;
    std::vector<std::pair<ShadedTriangle, int>> pending{{triangle, 0}};
    while (!pending.empty()) {
        const auto [corners, depth] = pending.back();
        pending.pop_back();
        const auto& [a, b, c] = corners;
        const ShadedPoint ab = mix(a, b, 0.5), bc = mix(b, c, 0.5), ca = mix(c, a, 0.5);
        const auto isLinear = [&](const ShadedPoint& from, const ShadedPoint& middle, const ShadedPoint& to) {
            return isNear(colorOf(middle), mix(colorOf(from), colorOf(to), 0.5));
        };
        if (depth == maxDepth || (isLinear(a, ab, b) && isLinear(b, bc, c) && isLinear(c, ca, a)))
            batch.addShaded({{{a.position, colorOf(a)}, {b.position, colorOf(b)}, {c.position, colorOf(c)}}});
        else
            for (const ShadedTriangle& part :
                 {ShadedTriangle{a, ab, ca}, {ab, b, bc}, {ca, bc, c}, {ab, bc, ca}})
                pending.emplace_back(part, depth + 1);
    }
}

void addTexel(FaceBatch& batch, const Polygon& polygon, Color4b texel) {
    const auto colorOf = [&](const ShadedPoint& point) { return point.shade.over(texel); };
    const Color4d first = colorOf(polygon.front());
    // Translucent parts can only meet without a seam in a mesh.
    if (first.alpha == 1 &&
        std::ranges::all_of(polygon, [&](const ShadedPoint& point) { return colorOf(point) == first; })) {
        Outline outline(polygon.size());
        std::ranges::transform(polygon, outline.begin(), &ShadedPoint::position);
        batch.addFlat(outline, first);
        return;
    }
    // A fan around the first corner, so five corners give three triangles. This needs a convex
    // cell, which a triangle cut along straight lines remains.
    for (std::size_t i = 2; i < polygon.size(); ++i)
        addLinearParts(batch, {polygon[0], polygon[i - 1], polygon[i]}, colorOf);
}

/// Takes away, and returns, the part where the texture coordinate is below the limit.
Polygon cutOff(Polygon& polygon, double Shade::*coordinate, double limit) {
    Polygon below, rest;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const ShadedPoint &from = polygon[i], &to = polygon[(i + 1) % polygon.size()];
        // Weighted like this, the coordinate is linear across the surface.
        const double start = (from.shade.*coordinate - limit) * from.weight;
        const double end = (to.shade.*coordinate - limit) * to.weight;
        (start < 0 ? below : rest).push_back(from);
        // The signs differ, so the divisor is not zero: a start of -1 and an end of 3 meet the
        // limit at -1 / -4 = 0.25 of the way. The new corner goes into both parts, which therefore
        // share their edge exactly.
        if ((start < 0) != (end < 0))
            rest.push_back(below.emplace_back(mix(from, to, start / (start - end))));
    }
    polygon = std::move(rest);
    return below;
}

/// Calls `visit(strip, number)` for the polygon's parts in the strips from `first` to `last`, of `count`.
void forEachStrip(Polygon polygon, double Shade::*coordinate, int first, int last, int count,
                  const auto& visit) {
    // Strips finer than a colormap commonly has are joined.
    constexpr int maxStrips = 1024;
    // Texels 0 to 2999 give 2999 / 1024 + 1 = 3, so 1000 strips of three texels, each visited with
    // the number of its first.
    const int stride = (last - first) / maxStrips + 1;
    for (int number = first; number <= last; number += stride) {
        // The last strip has no upper limit and the first no lower one, so coordinates outside the
        // range are not lost. In between, the limit is the far border of the strip: for texel 3 of
        // 8 it is 4 / 8 = 0.5.
        const double end = number + stride > last ? HUGE_VAL : double(number + stride) / count;
        if (const Polygon strip = cutOff(polygon, coordinate, end); !strip.empty())
            visit(strip, number);
    }
}

/// Each edge moves out, far enough to lie under the smoothed edge of a neighbour.
Outline withSeams(const Outline& outline) {
    Outline grown;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Point2d from = outline[i], to = outline[(i + 1) % outline.size()];
        // The outside is to the right of a counter-clockwise edge: one from (0, 0) to (10, 0)
        // moves to y = -0.7. Each edge keeps its own two ends, so a triangle grows into a hexagon.
        const Vector3d out = normalized({to.y - from.y, from.x - to.x}) * seamWidth;
        for (const Point2d& end : {from, to})
            grown.push_back({end.x + out.x, end.y + out.y});
    }
    return grown;
}

} // namespace

void addAsVectors(FaceBatch& batch, const ShadedTriangle& corners, const Texture* texture) {
    if (!texture || isEvenRamp(corners, *texture)) {
        addLinearParts(batch, corners,
                       [&](const ShadedPoint& point) { return point.shade.resolve(texture); });
        return;
    }
    const Rectangle2i texels = texelsUnder(corners, *texture);
    const auto addRow = [&](const Polygon& strip, int row) {
        forEachStrip(
            strip, &Shade::s, texels.getXMin(), texels.getXMax(), texture->getWidth(),
            [&](const Polygon& cell, int column) { addTexel(batch, cell, texture->at(column, row)); });
    };
    forEachStrip({corners.begin(), corners.end()}, &Shade::t, texels.getYMin(), texels.getYMax(),
                 texture->getHeight(), addRow);
}

bool hasFineTexels(const ShadedTriangle& corners, const Texture& texture) {
    constexpr double fewTexels = 16;
    constexpr double leastPixelsPerTexel = 16;
    const Rectangle2i texels = texelsUnder(corners, texture);
    const Rectangle2i pixels = getPixelBounds(positionsOf(corners));
    // The ends are included, hence the 1.0. Bounds of 160 by 160 pixels allow 160 / 16 * 160 =
    // 1600 texels, and even the smallest triangle is allowed 16.
    const double numTexels = (texels.getWidth() + 1.0) * (texels.getHeight() + 1.0);
    return texture.getHeight() > 1 &&
           numTexels > std::max(fewTexels, pixels.getWidth() / leastPixelsPerTexel * pixels.getHeight());
}

void paintAsImage(const CairoContext& context, const ShadedTriangle& corners, const Texture& texture) {
    constexpr int samples = 2; // along the side of a pixel
    const Outline outline = makeOutline(positionsOf(corners));
    const Outline grown = withSeams(outline);
    const Rectangle2i area = intersection(getPixelBounds(grown), context.getBounds());
    if (area.isEmpty())
        return;

    Image image(area.getWidth() * samples, area.getHeight() * samples);
    bool opaque = true;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x) {
            const Point2d point{area.getXMin() + (x + 0.5) / samples, area.getYMin() + (y + 0.5) / samples};
            image.at(x, y) = asColor4b(shadeAt(corners, point).resolve(&texture));
            // One translucent sample is enough to keep the face to its exact outline below, as an
            // overlap with a neighbour would be blended twice.
            opaque = opaque && image.at(x, y).alpha == 255;
        }

    cairo_t* cr = context.get();
    const Point2d topLeft = context.toUser({double(area.getXMin()), double(area.getYMax())});
    cairo_save(cr);
    context.addPath(opaque ? grown : outline, true);
    cairo_clip(cr);
    // Moved before it is scaled, so that the offset is in units of the page and not of samples. An
    // image 20 samples wide then covers 10 units.
    cairo_translate(cr, topLeft.x, topLeft.y);
    cairo_scale(cr, 1.0 / samples, 1.0 / samples);
    cairo_set_source_surface(cr, toSurface(image, CAIRO_FORMAT_ARGB32).get(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

} // namespace gui_objects::pdf
