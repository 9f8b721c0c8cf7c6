/*
 * Shows what line nodes can do on one page: styles and widths, a colormapped wave, joins and caps,
 * closed loops, and two ways of clipping. Curves are sampled into point lists by trace or around
 * and handed to addLine, and the returned node then gets the property on show. The camera maps
 * units to pixels, so the literal positions are places on the page, from the lower left.
 */
#include "scenes/Drawing.h"
#include "scenes/Polar.h"
#include "scenes/Scenes.h"

#include <cmath>
#include <numbers>

namespace gallery {
namespace {

using namespace palette;
using std::numbers::pi;

/// The points of a curve, from 0 to 1.
template <class Curve>
std::vector<Point3d> trace(int count, Curve curve) {
    // Dividing by count - 1 makes the last point fall exactly on 1. It takes a count of at least
    // 2, as a single point would divide 0 by 0.
    std::vector<Point3d> points;
    for (int i = 0; i < count; ++i)
        points.push_back(curve(i / (count - 1.0)));
    return points;
}

Point3d around(const Point3d& centre, double radius, double turns) {
    // Subtracting the origin turns the point from polar into an offset, which can then be added to
    // any centre.
    return centre + (polar(radius, turns) - Point3d{});
}

void addStyles(ParentNode& parent) {
    constexpr std::pair<LineStyle, Color4b> styles[] = {{LineStyle::Solid, navy},
                                                        {LineStyle::Dashed, teal},
                                                        {LineStyle::Dotted, coral},
                                                        {LineStyle::DashDot, plum}};
    // Runs on across all groups. Six lines take 6 * 22 + 29 = 161 and the gap 31.5, so the styles
    // start at 44, 236.5, 429 and 621.5.
    double x = 44;
    for (const auto& [style, color] : styles) {
        for (const double lineWidth : {0.5, 1.5, 3.0, 4.5, 7.5, 12.0}) {
            auto& line = addLine(parent, {{x, 490}, {x, 274}}, lineWidth, color);
            line.setLineStyle(style);
            // Just the 0.5 line is snapped to pixel centres, where a hairline would otherwise
            // blur.
            line.setAlignVertexCenters(lineWidth < 1);
            x += 22 + lineWidth;
        }
        x += 31.5;
    }
}

void addColormappedWave(ParentNode& parent) {
    constexpr int count = 1500;
    // The phase grows with the square of t, so the waves crowd together to the right: ten full
    // cycles, and just three of them in the first half.
    const auto wave = [](double t) {
        return Point3d{44 + 712 * t, 545 + 26 * std::sin(2 * pi * t * (2 + 8 * t))};
    };
    // One place per traced point, so both use the same count. They go from 0.05 to just under 0.8,
    // short of the ramp's palest end, which would fade into the paper.
    std::vector<float> places;
    for (int i = 0; i < count; ++i)
        places.push_back(0.05 + 0.75 * i / count);
    addLine(parent, trace(count, wave), 5, ink).setColormapped(places, makeColormap(ember));
}

/// A hairline over each stroke shows where its vertices are.
void addJoinsAndCaps(ParentNode& parent) {
    const auto addZigzag = [&](double y, LineJoin join, LineCap cap, Color4b color) {
        const std::vector<Point3d> points{{52, y}, {84, y + 48}, {116, y}, {148, y + 48}, {184, y + 12}};
        auto& line = addLine(parent, points, 12, color);
        line.setLineJoin(join);
        line.setLineCap(cap);
        addLine(parent, points, 0.5, ink);
    };
    addZigzag(164, LineJoin::Miter, LineCap::Square, gold);
    addZigzag(56, LineJoin::Bevel, LineCap::Butt, sky);
}

void addLoops(ParentNode& parent) {
    constexpr Point3d centre{306, 134};
    std::vector<Point3d> star, ring;
    std::vector<Color4b> colors;
    // Ten corners that alternate between radius 52 and 24 make a star of five points.
    for (int i = 0; i < 10; ++i)
        star.push_back(around(centre, i % 2 ? 24 : 52, i / 10.0));
    // Six corners with a colour each. The loop closes itself, so its last side blends from plum
    // back to coral.
    for (int i = 0; i < 6; ++i) {
        ring.push_back(around(centre, 88, i / 6.0));
        colors.push_back(std::array{coral, gold, leaf, teal, navy, plum}[i]);
    }
    addLine<LineLoop>(parent, star, 4, ink);
    addLine<LineLoop>(parent, ring, 9, ink).setColors(ColorBinding::Interpolated, colors);
}

/// A spiral too large for its frame, which the clipping node fills.
void addFramedSpiral(ParentNode& parent, ParentNode& clipped, const Rectangle2d& frame, Color4b color) {
    // The radius grows from 2 to 104 in six turns, while the frame reaches just 75 sideways and 86
    // up and down from its centre. The outline goes to the unclipped parent, so that the clipping
    // cannot cut its stroke.
    const Point3d centre{frame.getCenter().x, frame.getCenter().y};
    addLine(clipped, trace(900, [&](double t) { return around(centre, 2 + 102 * t, 6 * t); }), 5, color);
    const double left = frame.getXMin(), right = frame.getXMax(), bottom = frame.getYMin(),
                 top = frame.getYMax();
    addLine<LineLoop>(parent, {{left, bottom}, {right, bottom}, {right, top}, {left, top}}, 0.5, slate)
        .setAlignVertexCenters(true);
}

} // namespace

void buildLines(Figure& figure) {
    figure.setColor(paper);
    Camera& camera = figure.addCamera();
    camera.setProjectionMatrix(Matrix4x4d::createOrthographic(0, width, 0, height, -1, 1));

    addColormappedWave(camera);
    addStyles(camera);
    addJoinsAndCaps(camera);
    addLoops(camera);

    auto& box = camera.add<ClipNode>();
    // This box is given in the camera's units and has a depth, which must include the z = 0 of the
    // spiral.
    box.setBox({428, 48, -1}, {578, 220, 1});
    addFramedSpiral(camera, box, {428, 48, 578, 220}, teal);

    const Rectangle2d frame(606, 48, 756, 220);
    auto& scissor = camera.add<ScissorRectangleClipNode>();
    // The scissor's rectangle is moved by 1 both ways, while the outline and the spiral keep the
    // unmoved frame.
    scissor.setPosition(frame.translated(1, 1));
    addFramedSpiral(camera, scissor, frame, coral);
}

} // namespace gallery
