/*
 * Fills one page with six panels, three to a row, that show polygons, quadrilaterals, points and
 * strips. Each helper draws around the origin of the panel it is given, roughly one unit in every
 * direction, and knows nothing of pixels. buildPolygons sets up the camera, then places and scales
 * a DataSpace for each helper and calls it. The helpers collect vertices and colours in step,
 * since the colours are matched to the vertices or faces by their order alone.
 */
#include "scenes/Palette.h"
#include "scenes/Polar.h"
#include "scenes/Scenes.h"

#include <numbers>

namespace gallery {
namespace {

/// A closed outline through `count` points, given as a function of the share of the way round.
Polygon& addOutline(ParentNode& parent, int count, auto pointAt) {
    std::vector<Point3d> outline;
    // The share stops short of 1, so the first point is not repeated: a count of 4 gives 0, 0.25,
    // 0.5 and 0.75. `pointAt` is called once for each point, in order, and addSelfCrossingStar
    // relies on that to collect its colours.
    for (int i = 0; i < count; ++i)
        outline.push_back(pointAt(1.0 * i / count));
    auto& polygon = parent.add<Polygon>();
    polygon.setVertices(outline);
    return polygon;
}

// The cosine in polar(...).y goes through one period per tooth, and tanh flattens its crests and
// troughs into tooth tips and gaps. For size 1 the radius swings between about 0.84 and 1. Each
// tooth gets 40 points, so its flanks stay steep. The gears come largest first, so the smaller
// ones end up on top.
void addConcaveGears(ParentNode& panel) {
    for (const auto& [size, teeth, color] :
         {std::tuple{1.0, 14, palette::navy}, {0.66, 9, palette::sky}, {0.32, 5, palette::paper}}) {
        addOutline(panel, 40 * teeth, [size = size, teeth = teeth](double t) {
            return polar(size - 0.08 + 0.08 * std::tanh(3 * polar(1, teeth * t).y), t);
        }).setColor(color);
    }
}

/// What the outline goes round twice is left open.
void addSelfCrossingStar(ParentNode& panel) {
    // The two numbers share no divisor, so stepping by 5 of 11 tips reaches each tip once before
    // the outline closes: 0, 5, 10, 4, 9 and so on.
    constexpr int tips = 11, stride = 5;
    std::vector<Color4b> colors;
    auto& star = addOutline(panel, tips, [&](double t) {
        const Point3d tip = polar(1.05, stride * t);
        colors.push_back(palette::sample(palette::ember, 0.48 + 0.38 * tip.y));
        return tip;
    });
    // The callback has filled `colors` while addOutline ran, one for each tip, so this has to come
    // after that call.
    star.setColors(ColorBinding::Interpolated, colors);
}

// Builds 72 separate quadrilaterals of four corners each, with one colour for each face rather
// than for each corner.
void addDiscreteWheel(ParentNode& panel) {
    constexpr int rings = 4, sectors = 18;
    std::vector<Point3d> corners;
    std::vector<Color4b> colors;
    for (int ring = 0; ring < rings; ++ring)
        for (int sector = 0; sector < sectors; ++sector) {
            // Rings are 0.19 apart but 0.17 thick, which leaves a gap of 0.02: the first covers
            // 0.24 to 0.41 and the next starts at 0.43.
            const double inner = 0.24 + 0.19 * ring, outer = inner + 0.17;
            const double from = (sector + 0.04) / sectors, to = (sector + 0.96) / sectors;
            // The corners go round the face; in another order its sides would cross.
            corners.insert(corners.end(),
                           {polar(inner, from), polar(outer, from), polar(outer, to), polar(inner, to)});
            const Color4b hue = palette::sample(palette::lagoon, 0.9 * sector / sectors);
            // The last argument falls from 0.6 for the innermost ring to 0 for the outermost.
            colors.push_back(palette::mix(hue, palette::paper, 0.2 * (rings - 1 - ring)));
        }
    auto& wheel = panel.add<Quadrilateral>();
    wheel.setVertices(corners);
    wheel.setColors(ColorBinding::Discrete, colors);
}

void addSeedPoints(ParentNode& panel) {
    constexpr int count = 420;
    std::vector<Point3d> seeds;
    std::vector<Color4b> colors;
    for (int i = 0; i < count; ++i) {
        // The square root gives each seed the same share of the disc's area; a radius linear in
        // `i` would crowd the middle. The half keeps the first seed off the centre and the last
        // inside the rim.
        const double radius = std::sqrt((i + 0.5) / count);
        // Only the fraction of the turns matters. Successive seeds lie about 0.618 of a turn
        // apart, which never repeats a direction and so forms no spokes.
        seeds.push_back(polar(radius, i * std::numbers::phi));
        colors.push_back(palette::sample(palette::ember, 0.85 * (1 - radius * radius)));
    }
    auto& points = panel.add<Point>();
    points.setVertices(seeds);
    points.setColors(ColorBinding::Discrete, colors);
    points.setPointSize(5);
}

/// One ribbon wound round a ball, drawn twice: only its inside, then only its outside. No depth test is
/// needed.
void addCulledRibbon(ParentNode& panel) {
    constexpr int steps = 480;
    std::vector<Point3d> edges;
    std::vector<Color4b> colors;
    for (int i = 0; i <= steps; ++i)
        for (const double side : {-0.018, 0.018}) {
            // `meridian` runs down a half circle: its x is the distance from the ball's axis, its
            // y the height. With `side` the turns stay between 0.002 and 0.498, so x never becomes
            // negative and the ribbon does not cross a pole.
            const Point3d meridian = polar(1, std::lerp(0.02, 0.48, 1.0 * i / steps) - side);
            // Six turns about the axis on the way down. The y of `around` serves as depth in the
            // next line, which keeps the point on the unit ball.
            const Point3d around = polar(meridian.x, 6.0 * i / steps);
            edges.push_back({around.x, meridian.y, around.y});
            colors.push_back(palette::sample(palette::lagoon, 0.4 + 0.25 * (meridian.y - around.x)));
        }

    auto& tilted = panel.add<Transform>();
    tilted.setMatrixValue(Matrix4x4d::createRotation({1, 0, -0.7}, 0.5));
    // The order matters: the inside shows on the far half, so it has to be drawn before the
    // outside that covers it.
    for (const FaceCulling culling : {FaceCulling::Front, FaceCulling::Back}) {
        auto& ribbon = tilted.add<TriangleStrip>();
        ribbon.setStrip(edges);
        ribbon.setBackFaceCulling(culling);
        if (culling == FaceCulling::Front)
            ribbon.setColor(palette::gold);
        else
            ribbon.setColors(ColorBinding::Interpolated, colors);
    }
}

/// Added from the front to the back, so only their layers can put them in this order.
void addLayeredSheets(ParentNode& panel) {
    for (const auto& [layer, level, color] : {std::tuple{Layer::Front, 0.42, palette::gold},
                                              {Layer::Middle, 0.0, palette::coral},
                                              {Layer::Back, -0.42, palette::plum}}) {
        auto& sheet = panel.add<Polygon>();
        // Each sheet is a diamond 1.1 high with its centre 0.42 from the next, so neighbours
        // overlap.
        sheet.setVertices({{-1, level, 0}, {0, level + 0.55, 0}, {1, level, 0}, {0, level - 0.55, 0}});
        sheet.setColor(color);
        sheet.setLayer(layer);
    }
}

} // namespace

void buildPolygons(Figure& figure) {
    figure.setColor(palette::paper);
    auto& camera = figure.addCamera();
    camera.setProjectionMatrix(Matrix4x4d::createOrthographic(0, width, 0, height, -2, 2));

    int index = 0;
    for (const auto fill : {addConcaveGears, addSelfCrossingStar, addDiscreteWheel, addSeedPoints,
                            addCulledRibbon, addLayeredSheets}) {
        const auto [row, column] = std::div(index++, 3);
        auto& panel = camera.add<DataSpace>();
        // Scaling comes first, then the shift, so a unit becomes 108 pixels and the centres lie at
        // 145, 400 and 655 across. Depth is not scaled, which keeps the ribbon's ball within the
        // camera's range of -2 to 2.
        panel.setDataToWorldMatrix(
            Matrix4x4d::createTranslation({145.0 + 255 * column, 435.0 - 270 * row, 0}) *
            Matrix4x4d::createScale({108, 108, 1}));
        fill(panel);
    }
}

} // namespace gallery
