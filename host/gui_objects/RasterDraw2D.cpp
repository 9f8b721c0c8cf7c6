/*
 * Turns faces, shaded triangles and texts into rows of colours for a subclass's `blendRow`. Faces
 * and triangles go through `forEachRow`, which finds the pixels covered in each row of the clip,
 * while a text is rendered into a `TextImage`, which turns its rows upside down for the surface.
 * The fills share the buffer `row_`, so a span handed to `blendRow` holds only until the next row.
 */
#include "gui_objects/RasterDraw2D.h"

#include <algorithm>

namespace gui_objects {

namespace {

/// Rounding errors must not decide which side of a pixel's centre an edge passes.
Point2d snapped(Point2d point) {
    constexpr double steps = 256;
    // Pixel centres lie on this grid themselves, so 2.501 becomes 640 / 256, exactly the centre
    // 2.5.
    return {std::rint(point.x * steps) / steps, std::rint(point.y * steps) / steps};
}

/// The first pixel from `low` to `high` whose centre is not below the coordinate.
int firstPixelFrom(double coordinate, int low, int high) {
    // 2.5 gives 2 and 2.6 gives 3. As the end of a span the result is excluded, so a centre on a
    // shared edge goes to one face only. Clamping before the cast also takes care of infinities.
    return static_cast<int>(std::clamp<double>(std::ceil(coordinate - 0.5), low, high));
}

/// Calls `visit(y, xBegin, xEnd)` for each row that a convex polygon covers.
void forEachRow(std::span<const Point2d> corners, const Rectangle2i& clip, const auto& visit) {
    const auto [lowest, highest] = std::ranges::minmax(corners, {}, &Point2d::y);
    const int yEnd = firstPixelFrom(snapped(highest).y, clip.getYMin(), clip.getYMax());
    for (int y = firstPixelFrom(snapped(lowest).y, clip.getYMin(), clip.getYMax()); y < yEnd; ++y) {
        const double center = y + 0.5;
        double left = HUGE_VAL, right = -HUGE_VAL;
        Point2d previous = snapped(corners.back());
        for (const Point2d& corner : corners) {
            const Point2d next = snapped(corner);
            // Always from below, so that both faces at an edge compute the very same crossing.
            const auto [low, high] =
                std::minmax(previous, next, [](Point2d a, Point2d b) { return a.y < b.y; });
            // Half-open, so a corner at the height of the centre is not counted for both the edge
            // below it and the one above. Level edges never pass, which keeps the division from
            // being by zero.
            if (low.y <= center && center < high.y) {
                const double x = low.x + (high.x - low.x) * (center - low.y) / (high.y - low.y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
            previous = next;
        }
        // Without a crossing, left and right are still infinite and clamp to opposite ends of the
        // clip, so nothing is visited.
        const int xBegin = firstPixelFrom(left, clip.getXMin(), clip.getXMax());
        const int xEnd = firstPixelFrom(right, clip.getXMin(), clip.getXMax());
        if (xBegin < xEnd)
            visit(y, xBegin, xEnd);
    }
}

} // namespace

Shade shadeAt(const ShadedTriangle& corners, Point2d point) {
    const auto& [a, b, c] = corners;
    const double area = turn(a.position, b.position, c.position);
    const auto share = [&](const ShadedPoint& corner, const ShadedPoint& next, const ShadedPoint& last) {
        // Dividing by the whole area cancels the sign of the winding, so either order of corners
        // works; the area must not be 0. A part turns negative beyond the opposite edge and then
        // counts as none.
        const double part = turn(point, next.position, last.position) / area;
        return part > 0 ? part * corner.weight : 0;
    };
    const double shareA = share(a, b, c), shareB = share(b, c, a), shareC = share(c, a, b);
    // At c, or beyond it, the inner mix below would divide 0 by 0.
    if (shareA + shareB == 0)
        return c.shade;
    return mix(mix(a.shade, b.shade, shareB / (shareA + shareB)), c.shade,
               shareC / (shareA + shareB + shareC));
}

void RasterDraw2D::fillFace(std::span<const Point2d> corners, const Color4d& color) {
    const Color4b pixel = asColor4b(color);
    forEachRow(corners, clip_, [&](int y, int xBegin, int xEnd) {
        row_.assign(xEnd - xBegin, pixel);
        blendRow(xBegin, y, row_);
    });
}

void RasterDraw2D::shadeTriangle(const ShadedTriangle& corners, const renderer::Texture* texture) {
    const std::array outline{corners[0].position, corners[1].position, corners[2].position};
    // `shadeAt` divides by this area.
    if (turn(outline[0], outline[1], outline[2]) == 0)
        return;
    forEachRow(outline, clip_, [&](int y, int xBegin, int xEnd) {
        row_.clear();
        for (int x = xBegin; x < xEnd; ++x)
            row_.push_back(asColor4b(shadeAt(corners, {x + 0.5, y + 0.5}).resolve(texture)));
        blendRow(xBegin, y, row_);
    });
}

/// Blends a text's image onto the surface as it is delivered.
class RasterDraw2D::TextImage final : public font::ImageProxy {
public:
    /// The anchor's pixel is the image's pixel (0, 0).
    TextImage(RasterDraw2D& surface, int anchorX, int anchorY)
        : surface_(surface), anchorX_(anchorX), anchorY_(anchorY) {}

    /// The pixels of the surface's clip, in the image's terms.
    Rectangle2i getPart() const {
        const Rectangle2i& clip = surface_.clip_;
        // Image rows run against surface rows: row r lands on anchorY_ - r. With the anchor at 10
        // and a clip from 0 to 20, the part is -9 to 11, and its first row lands on 19.
        return {clip.getXMin() - anchorX_, anchorY_ + 1 - clip.getYMax(), clip.getXMax() - anchorX_,
                anchorY_ + 1 - clip.getYMin()};
    }

    void setImage(const Rectangle2i& place, std::span<const Color4b> pixels) override {
        for (int row = place.getYMin(); row < place.getYMax(); ++row) {
            const std::size_t first = std::size_t(row - place.getYMin()) * place.getWidth();
            // Nothing is clipped here, so the image must keep to the part asked for.
            surface_.blendRow(anchorX_ + place.getXMin(), anchorY_ - row,
                              pixels.subspan(first, place.getWidth()));
        }
    }

private:
    RasterDraw2D& surface_;
    int anchorX_;
    int anchorY_;
};

void RasterDraw2D::drawText(const font::TextHandler& text, Point2d anchor) {
    TextImage image(*this, static_cast<int>(font::snapAnchor(anchor.x)),
                    static_cast<int>(font::snapAnchor(anchor.y)));
    text.render(image, image.getPart());
}

} // namespace gui_objects
