#include "render/picking/StrokePixels.h"

#include "lines_text/PictureWindow.h"
#include "lines_text/lines/WideLineGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace kz::openscenegraph {
namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

/// The rasteriser holds positions to a 256th of a pixel, which also stops the rounding of transforms from
/// moving a position off the edge of a pixel.
osg::Vec2d snap(const osg::Vec2d& position) {
    constexpr double steps = 256;
    return {std::round(position.x() * steps) / steps, std::round(position.y() * steps) / steps};
}

/// Of the centres of pixels along one axis, which lie at whole numbers and a half.
double firstCentreFrom(double v) {
    return std::ceil(v - 0.5) + 0.5;
}
double lastCentreBefore(double v) {
    return std::ceil(v - 0.5) - 0.5;
}
double centreOfPixelAt(double v) {
    return std::floor(v) + 0.5;
}

struct Range {
    double low = infinity, high = -infinity;

    void add(double v) {
        low = std::min(low, v);
        high = std::max(high, v);
    }
    bool isEmpty() const { return !(low <= high); }
};

using Quad = std::array<osg::Vec2d, 4>;
using Triangle = std::array<osg::Vec2d, 3>;

/// A side of a convex polygon, inside where normal · p + offset > 0. A centre that lies on a side counts
/// only for a side on the left, or a level one at the bottom: OpenGL's rule, which Mesa applies with y up.
struct Side {
    osg::Vec2d normal;
    double offset;

    bool holdsItsCentres() const { return normal.x() > 0 || (normal.x() == 0 && normal.y() > 0); }
};

/// The range of `along` over the centres of the block's pixels that the convex polygon covers, row by row.
template <std::size_t N>
Range findCoveredCentres(const std::array<osg::Vec2d, N>& corners, const PixelBlock& block,
                         const auto& along) {
    double twiceArea = 0;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const osg::Vec2d &p = corners[i], &q = corners[(i + 1) % corners.size()];
        twiceArea += p.x() * q.y() - p.y() * q.x();
    }
    if (!std::isfinite(twiceArea) || twiceArea == 0)
        return {};

    std::array<Side, N> sides;
    double bottom = infinity, top = -infinity;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const osg::Vec2d& from = corners[i];
        const osg::Vec2d edge = corners[(i + 1) % corners.size()] - from;
        const osg::Vec2d inward =
            twiceArea > 0 ? osg::Vec2d(-edge.y(), edge.x()) : osg::Vec2d(edge.y(), -edge.x());
        sides[i] = {inward, -(inward * from)};
        bottom = std::min(bottom, from.y());
        top = std::max(top, from.y());
    }

    // The block's bounds are those of a rectangle of ints.
    const int firstRow = static_cast<int>(std::clamp(std::ceil(bottom - 0.5), block.y0, block.y1));
    const int lastRow = static_cast<int>(std::clamp(std::floor(top - 0.5), block.y0 - 1, block.y1 - 1));
    Range covered;
    for (int row = firstRow; row <= lastRow; ++row) {
        const double y = row + 0.5;
        double left = block.x0 + 0.5, right = block.x1 - 0.5;
        for (const Side& side : sides) {
            const double rest = side.normal.y() * y + side.offset;
            if (side.normal.x() > 0)
                left = std::max(left, firstCentreFrom(-rest / side.normal.x()));
            else if (side.normal.x() < 0)
                right = std::min(right, lastCentreBefore(-rest / side.normal.x()));
            else if (rest < 0 || (rest == 0 && !side.holdsItsCentres()))
                right = -infinity;
        }
        if (left <= right) {
            covered.add(along({left, y}));
            covered.add(along({right, y}));
        }
    }
    return covered;
}

/// The range of `along` over the samples of the block's pixels that the convex polygon covers; over the
/// centres without samples.
template <std::size_t N>
Range findCoveredSamples(const std::array<osg::Vec2d, N>& corners, const PixelBlock& block,
                         std::span<const osg::Vec2d> samples, const auto& along) {
    if (samples.empty())
        return findCoveredCentres(corners, block, along);
    Range covered;
    for (const osg::Vec2d& sample : samples) {
        // The polygon covers a sample where, moved by this much, it covers the centre of the sample's pixel.
        const osg::Vec2d shift = osg::Vec2d(0.5, 0.5) - sample;
        std::array<osg::Vec2d, N> moved = corners;
        for (osg::Vec2d& corner : moved)
            corner += shift;
        const Range part =
            findCoveredCentres(moved, block, [&](const osg::Vec2d& p) { return along(p - shift); });
        if (!part.isEmpty()) {
            covered.add(part.low);
            covered.add(part.high);
        }
    }
    return covered;
}

/// How far past the centre of a pixel, along the main axis of a line, the line leaves the pixel's diamond.
/// It passes the centre `across` away, and moves forwards with the given slope, which is at most 1 either
/// way.
double exitDistance(double across, double slope) {
    const auto bound = [](double room, double rate) { return rate > 0 ? room / rate : infinity; };
    return std::min(bound(0.5 - across, 1 + slope), bound(0.5 + across, 1 - slope));
}

/// OpenGL's own line: in each column (or row, for a steep line) the pixels whose centres lie within half its
/// width of it, in those columns where it leaves a pixel's diamond. Mesa rounds the width.
std::optional<Quad> outlineOpenGLLine(const osg::Vec2d& a, const osg::Vec2d& b, double width) {
    const bool steep = std::abs(b.y() - a.y()) > std::abs(b.x() - a.x());
    const int main = steep ? 1 : 0, cross = 1 - main;
    const double start = a[main], end = b[main];
    const double slope = (b[cross] - a[cross]) / (end - start);
    const double forwards = end > start ? 1 : -1;
    const auto crossAt = [&](double v) { return a[cross] + slope * (v - start); };

    const auto isDrawn = [&](double column) {
        const double centre = column + 0.5;
        const double line = crossAt(centre);
        const double exit = centre + forwards * exitDistance(line - centreOfPixelAt(line), forwards * slope);
        // Both ends count: one that lies where the line leaves the diamond is settled by rounding.
        return forwards * start <= forwards * exit && forwards * exit <= forwards * end;
    };
    const double low = std::floor(std::min(start, end)) - 1, high = std::floor(std::max(start, end)) + 1;
    double first = low, last = high;
    while (first <= high && !isDrawn(first))
        ++first;
    while (last >= first && !isDrawn(last))
        --last;
    if (first > last)
        return std::nullopt;

    const double halfWidth = std::max(1.0, std::round(width)) / 2;
    const auto corner = [&](double along, double side) {
        osg::Vec2d p;
        p[main] = along;
        p[cross] = crossAt(along) + side * halfWidth;
        return p;
    };
    return Quad{corner(first, -1), corner(last + 1, -1), corner(last + 1, 1), corner(first, 1)};
}

osg::Vec2d rightOf(const osg::Vec2d& direction) {
    return {direction.y(), -direction.x()};
}

/// A strip: the segment widened on both sides, without caps.
Quad outlineStrip(const osg::Vec2d& a, const osg::Vec2d& b, double width) {
    osg::Vec2d side = rightOf(b - a);
    side.normalize();
    side *= width / 2;
    return {snap(a - side), snap(b - side), snap(b + side), snap(a + side)};
}

bool coversAny(const auto& polygon, const PixelBlock& block, std::span<const osg::Vec2d> samples) {
    return !findCoveredSamples(polygon, block, samples, [](const osg::Vec2d&) { return 0.0; }).isEmpty();
}

/// Of the centres in the block along one axis, those from `low` on and before `high`.
Range centresBetween(double low, double high, double blockLow, double blockHigh) {
    return {std::max(blockLow + 0.5, firstCentreFrom(low)),
            std::min(blockHigh - 0.5, lastCentreBefore(high))};
}

} // namespace

PixelBlock PixelBlock::intersect(const PixelBlock& other) const {
    const double left = std::max(x0, other.x0), bottom = std::max(y0, other.y0);
    return {left, bottom, std::max(left, std::min(x1, other.x1)), std::max(bottom, std::min(y1, other.y1))};
}

double StrokeStyle::getReach() const {
    // Beyond the width, an end of an OpenGL line may take the pixel after it.
    return std::max({lineWidth, pointSize, 2.0}) / 2 + 1;
}

double StrokeStyle::getJoinReach() const {
    return (mitred ? miterLimit : 1) * lineWidth + 1;
}

osg::Vec2d StrokePixels::place(const osg::Vec2d& vertex) const {
    if (!style_.snapsToPixelCentres)
        return snap(vertex);
    if (!style_.strips) {
        if (samples_.empty())
            return snap(vertex);
        // As the snapping program rounds it, and lifts it off the centres of rows.
        const auto centre = [](double v) { return std::trunc(v + 1.0 / 256) + 0.5; };
        return snap({centre(vertex.x()), centre(vertex.y()) + rowCentreLift});
    }
    // As the strip's builder rounds it.
    const auto pixelOf = [](double v) { return std::trunc(v + 0.5); };
    const osg::Vec3d centre = PictureWindow().toPixelCentre(osg::Vec3d(vertex, 0), pixelOf);
    return snap({centre.x(), centre.y()});
}

bool StrokePixels::movesVertices() const {
    return style_.snapsToPixelCentres && (style_.strips || !samples_.empty());
}

std::optional<double> StrokePixels::findLinePixel(osg::Vec2d a, osg::Vec2d b, const PixelBlock& block,
                                                  double from, double to) const {
    const osg::Vec2d placedA = place(a), placedB = place(b);
    a = placedA * (1 - from) + placedB * from;
    b = placedA * (1 - to) + placedB * to;
    const osg::Vec2d direction = b - a;
    if (!(direction.length2() > 0))
        return std::nullopt;
    const std::optional<Quad> quad = style_.strips      ? outlineStrip(a, b, style_.lineWidth)
                                     : samples_.empty() ? outlineOpenGLLine(a, b, style_.lineWidth)
                                                        : outlineStrip(a, b, std::max(1.0, style_.lineWidth));
    if (!quad)
        return std::nullopt;
    const Range along = findCoveredSamples(*quad, block, samples_, [&](const osg::Vec2d& p) {
        return (p - a) * direction / direction.length2();
    });
    if (along.isEmpty())
        return std::nullopt;
    return std::clamp((along.low + along.high) / 2, 0.0, 1.0);
}

bool StrokePixels::coloursJoin(osg::Vec2d before, osg::Vec2d corner, osg::Vec2d after,
                               const PixelBlock& block) const {
    corner = place(corner);
    osg::Vec2d in = corner - place(before), out = place(after) - corner;
    if (!(in.normalize() > 0 && out.normalize() > 0))
        return false;
    // The wedge and the mitre as the strip's builder makes them.
    const double halfWidth = (rightOf(in) * out < 0 ? 1 : -1) * style_.lineWidth / 2;
    const osg::Vec2d from = snap(corner + rightOf(in) * halfWidth),
                     to = snap(corner + rightOf(out) * halfWidth);
    if (coversAny(Triangle{from, corner, to}, block, samples_))
        return true;
    const osg::Vec2d sum = in + out;
    const osg::Vec2d tip = rightOf(sum) * (2 / sum.length2() * halfWidth);
    return style_.mitred && tip.length() <= miterLimit * style_.lineWidth &&
           coversAny(Quad{corner, from, snap(corner + tip), to}, block, samples_);
}

bool StrokePixels::coloursCap(osg::Vec2d from, osg::Vec2d end, const PixelBlock& block) const {
    end = place(end);
    osg::Vec2d outward = end - place(from);
    if (!(style_.squareCaps && outward.normalize() > 0))
        return false;
    const osg::Vec2d side = rightOf(outward) * (style_.lineWidth / 2), tip = outward * (style_.lineWidth / 2);
    return coversAny(Quad{snap(end - side), snap(end + tip - side), snap(end + tip + side), snap(end + side)},
                     block, samples_);
}

bool StrokePixels::coloursPixel(osg::Vec2d point, const PixelBlock& block) const {
    point = snap(point);
    if (!samples_.empty()) {
        const double half = std::max(1.0, style_.pointSize) / 2;
        return coversAny(Quad{point + osg::Vec2d(-half, -half), point + osg::Vec2d(half, -half),
                              point + osg::Vec2d(half, half), point + osg::Vec2d(-half, half)},
                         block, samples_);
    }
    if (style_.roundPoints) {
        // Mesa draws a smoothed point as a disc at least two pixels across.
        const double radius = std::max(1.0, style_.pointSize / 2);
        double distance2 = 0;
        for (const int axis : {0, 1}) {
            const double v = point[axis];
            const Range centres = centresBetween(v - radius, v + radius, axis ? block.y0 : block.x0,
                                                 axis ? block.y1 : block.x1);
            if (centres.isEmpty())
                return false;
            const double offset = std::clamp(centreOfPixelAt(v), centres.low, centres.high) - v;
            distance2 += offset * offset;
        }
        return distance2 <= radius * radius;
    }
    // A square of whole pixels, about the centre of the pixel for an odd size and a corner for an even one.
    const double size = std::max(1.0, std::round(style_.pointSize));
    const bool odd = std::fmod(size, 2) == 1;
    for (const int axis : {0, 1}) {
        const double middle = odd ? centreOfPixelAt(point[axis]) : std::round(point[axis]);
        if (centresBetween(middle - size / 2, middle + size / 2, axis ? block.y0 : block.x0,
                           axis ? block.y1 : block.x1)
                .isEmpty())
            return false;
    }
    return true;
}

} // namespace kz::openscenegraph
