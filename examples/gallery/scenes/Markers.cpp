/*
 * Shows markers on one page: a table of shapes, clouds with a colour per marker, composite pins,
 * and two kinds of clipping. Most groups pass through addMarkers, which gives an ink edge and
 * returns the node, and callers then override what differs. Positions are pixels from the lower
 * left, except inside the pins, whose parts are measured in points from their anchors.
 */
#include "scenes/Drawing.h"
#include "scenes/Scenes.h"

#include <cmath>

namespace gallery {
namespace {

using namespace palette;

Marker& addMarkers(ParentNode& parent, const std::vector<Point3d>& points, PrimMarkerStyle style,
                   double size) {
    auto& marker = parent.add<Marker>();
    marker.setVertices(points);
    marker.setStyle(style);
    marker.setSize(size);
    marker.setEdgeColor(ink);
    return marker;
}

/// Seeds packed as in a sunflower, from the centre outwards.
std::vector<Point3d> sunflower(const Point3d& centre, double radius, int count) {
    // In radians, about 137.5 degrees. The square root of the share spreads the seeds evenly over
    // the area: with 170 seeds and a radius of 92, the first is 5 from the centre and the last
    // just inside the rim.
    constexpr double goldenAngle = 2.399963;
    std::vector<Point3d> points;
    for (int i = 0; i < count; ++i)
        points.push_back(centre + Vector3d{std::cos(i * goldenAngle), std::sin(i * goldenAngle)} *
                                      (radius * std::sqrt((i + 0.5) / count)));
    return points;
}

// One colour per marker, so the count must match the number of points. Places fall from 0.9 to
// just above 0.1, which makes the seeds light in the middle and dark outside.
Marker::Colors colorEach(Ramp ramp, int count) {
    std::vector<Color4b> colors;
    for (int i = 0; i < count; ++i)
        colors.push_back(sample(ramp, 0.9 - 0.8 * i / count));
    return Marker::makeColors(ColorBinding::Discrete, colors);
}

/// A column for each shape. The largest dots are drawn as circles, the others as points.
void addShapeTable(ParentNode& parent) {
    // A row without a face colour leaves the marker's face as the node has it by default.
    struct Row {
        double y, size, lineWidth;
        Color4b edge;
        std::optional<Color4b> face;
    };
    const Row rows[] = {{564, 5, 0.5, ink},
                        {532, 10, 0.5, navy, sky},
                        {484, 16, 1.5, coral},
                        {424, 22, 0.5, ink, gold},
                        {352, 30, 1.5, navy, teal}};
    // Walks through the enumerators by number, so it relies on their being consecutive from 0 with
    // None after the last shape. A shape added before None gets a column by itself, 58 pixels
    // further right.
    for (int code = 0; code < static_cast<int>(PrimMarkerStyle::None); ++code) {
        for (const Row& row : rows) {
            auto& marker = addMarkers(parent, {{52.0 + 58 * code, row.y}}, PrimMarkerStyle(code), row.size);
            marker.setLineWidth(row.lineWidth);
            // Replaces the ink that addMarkers has set.
            marker.setEdgeColor(row.edge);
            if (row.face)
                marker.setFaceColor(*row.face);
            marker.setAlignVertexCenters(true);
        }
    }
}

void addColoredSeeds(ParentNode& parent) {
    auto& circles = addMarkers(parent, sunflower({128, 160}, 92, 170), PrimMarkerStyle::Circle, 8);
    circles.setFaceColors(colorEach(ember, 170));
    auto& dots = addMarkers(parent, sunflower({338, 160}, 76, 500), PrimMarkerStyle::Dot, 9);
    dots.setEdgeColors(colorEach(lagoon, 500));
}

/// A pin, built once in points and repeated at each anchor.
void addPins(ParentNode& parent) {
    auto& pins = parent.add<CompositeMarker>();
    // One pin for each of these three places, which are on the page and not in points.
    pins.setAnchor(makeVectors({{462, 200}, {486, 132}, {462, 64}}));
    addLine(pins, {{0, 0}, {0, 36}}, 1.5, ink);
    auto& flag = pins.add<TriangleStrip>();
    // Starts at 0.75, half the width of the pole, so the flag meets the pole's edge.
    flag.setVertices({{0.75, 36}, {22, 28}, {0.75, 20}});
    flag.setColor(coral);
    addMarkers(pins, {{0, 0}}, PrimMarkerStyle::Circle, 6).setFaceColor(gold);
}

/// The same markers in two boxes: cut by the upper one, and shown or hidden whole by the lower.
void addClipped(ParentNode& parent, double bottom, bool byCentre) {
    // The box is 180 by 84 around (662, bottom + 42), and the seeds spread up to 120 from that
    // point, so plenty of them cross its sides.
    const double left = 572, right = 752, top = bottom + 84;
    // The background belongs to the parent and not to the clip node, and is added first to lie
    // beneath the markers.
    auto& frame = parent.add<Quadrilateral>();
    frame.setVertices({{left, bottom}, {left, top}, {right, top}, {right, bottom}});
    frame.setColor(mist);

    auto& box = parent.add<ClipNode>();
    box.setBox({left, bottom, -1}, {right, top, 1});
    auto& marker = addMarkers(box, sunflower({662, bottom + 42}, 120, 72), PrimMarkerStyle::Diamond, 14);
    // Leaf marks the box that cuts, plum the one that goes by centres.
    marker.setFaceColor(byCentre ? plum : leaf);
    marker.setClipByCenter(byCentre);
}

} // namespace

void buildMarkers(Figure& figure) {
    figure.setColor(paper);
    Camera& camera = figure.addCamera();
    camera.setProjectionMatrix(Matrix4x4d::createOrthographic(0, width, 0, height, -1, 1));

    addShapeTable(camera);
    addColoredSeeds(camera);
    addPins(camera);
    addClipped(camera, 168, false);
    addClipped(camera, 60, true);
}

} // namespace gallery
