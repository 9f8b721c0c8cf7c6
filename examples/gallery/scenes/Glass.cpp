/*
 * Builds a translucent 3D scene of three crossing discs around a lit sphere, with an orbit, dust
 * and a floor grid. Shapes are laid out around the origin with polar, whose angles are in turns,
 * and tilted by Transform nodes where needed. Depth sorting settles what hides what in the middle,
 * while the floor and the centre star sit in the back and front layers, so their place in the
 * order of calls does not decide it.
 */
#include "scenes/Drawing.h"
#include "scenes/Polar.h"
#include "scenes/Scenes.h"

namespace gallery {
namespace {

using std::numbers::pi;

/// Evenly spread directions, however many are taken.
Vector3d spiralDirection(int i, int count) {
    // Cuts the height of the unit sphere into equal slices, which have equal areas, and takes the
    // middle of each. For 70 points z runs from 0.986 to -0.986, so the poles are not hit and the
    // square root stays real.
    const double z = 1 - (2 * i + 1.0) / count;
    // Turning by the golden ratio each time keeps neighbours from lining up in columns.
    return polar(std::sqrt(1 - z * z), i * std::numbers::phi) + Vector3d{0, 0, z};
}

// A sphere made of one triangle strip per ring, running from pole to pole.
void addCore(ParentNode& parent) {
    constexpr int rings = 32, sectors = 64;
    constexpr double radius = 0.4;
    std::vector<Point3d> points, normals;
    // One-based starts of the strips, closed by one past the last point. A ring adds 65 pairs, so
    // the list runs 1, 131, 261 and so on to 4161.
    std::vector<std::uint32_t> strips{1};
    for (int ring = 0; ring < rings; ++ring) {
        // The last sector repeats the first pair of the ring, which closes the seam.
        for (int sector = 0; sector <= sectors; ++sector) {
            // The upper and the lower edge of the ring in turn, as a strip needs. Neighbouring
            // rings compute their common edge with the same fraction of pi, so they meet without a
            // gap.
            for (const double angle : {pi * ring / rings, pi * (ring + 1) / rings}) {
                // On a sphere around the origin the unit normal is also the direction of the
                // point. It must be pushed first, since the position is scaled from it.
                normals.push_back(polar(std::sin(angle), 1.0 * sector / sectors) +
                                  Vector3d{0, 0, std::cos(angle)});
                points.push_back(normals.back() * radius);
            }
        }
        strips.push_back(points.size() + 1);
    }

    auto& core = parent.add<TriangleStrip>();
    core.setDescription("core");
    core.setVertices(points);
    core.setStripData(makeIndices(strips));
    core.setNormals(NormalBinding::Interpolated, makeVectors(normals));
    core.setColor({236, 234, 228});
    core.setReflectance({.ambientStrength = 0.4, .specularStrength = 0.35, .specularExponent = 12});
}

/// A translucent disc through the origin, with an opaque rim and its name beside it.
void addPane(ParentNode& parent, const std::string& name, const Matrix4x4d& attitude, Color4b color,
             double labelTurns) {
    constexpr int corners = 120;
    std::vector<Point3d> outline;
    for (int i = 0; i < corners; ++i)
        outline.push_back(polar(1, 1.0 * i / corners));

    // Pane, rim and label share this node, so one matrix tilts them together. Their own
    // coordinates stay in the plane z = 0.
    auto& place = parent.add<Transform>();
    place.setMatrixValue(attitude);
    auto& pane = place.add<Polygon>();
    pane.setDescription(name + " pane");
    pane.setVertices(outline);
    pane.setColor(palette::withAlpha(color, 115));

    auto& rim = place.add<LineLoop>();
    rim.setDescription(name + " rim");
    rim.setStrip(outline);
    rim.setColor(color);
    rim.setLineWidth(1.5);

    // The anchor lies at radius 1.2, outside the rim at 1. The angle is given in turns within the
    // tilted plane, so 0.25 would be a quarter of the way round.
    auto& label = addLabel(place, polar(1.2, labelTurns), name,
                           {.points = 11, .horizontal = HorizontalAlignment::Center});
    label.setDescription(name + " label");
    label.setBackgroundColor(palette::withAlpha(palette::paper, 200));
}

/// A tilted orbit that threads all three panes, with a moon at every twelfth of it.
void addOrbit(ParentNode& parent) {
    constexpr int steps = 144, moonEvery = 12;
    std::vector<Point3d> track, stops;
    for (int i = 0; i < steps; ++i) {
        track.push_back(polar(0.62, 1.0 * i / steps));
        // Picks steps 6, 18 and so on up to 138: twelve moons, half a gap away from the start of
        // the track.
        if (i % moonEvery == moonEvery / 2)
            stops.push_back(track.back());
    }

    auto& place = parent.add<Transform>();
    place.setMatrixValue(Matrix4x4d::createRotation({1, 1.6, 0}, 0.75));
    auto& orbit = place.add<LineLoop>();
    orbit.setDescription("orbit");
    orbit.setStrip(track);
    orbit.setColor(palette::ink);

    auto& moons = place.add<Marker>();
    moons.setDescription("moons");
    moons.setVertices(stops);
    moons.setSize(8);
    moons.setEdgeColor(palette::ink);
    moons.setFaceColor(palette::plum);
}

void addDust(ParentNode& parent) {
    constexpr int count = 70;
    std::vector<Point3d> points;
    for (int i = 0; i < count; ++i)
        points.push_back(spiralDirection(i, count) * 1.16);

    auto& dust = parent.add<Marker>();
    dust.setDescription("dust");
    dust.setVertices(points);
    dust.setStyle(PrimMarkerStyle::Dot);
    dust.setSize(11);
    dust.setEdgeColor(palette::slate);
}

/// The back layer shows through the glass, wherever it stands.
void addFloor(ParentNode& parent) {
    // Just below the panes, whose lowest points are at -1.
    constexpr double level = -1.02, reach = 1;
    constexpr int cells = 10;
    std::vector<Point3d> ends;
    // Eleven positions, 0.2 apart, give two lines each, one along y and one along x. The vertices
    // are taken in pairs, so their order within the insert matters.
    for (int i = 0; i <= cells; ++i) {
        const double at = std::lerp(-reach, reach, 1.0 * i / cells);
        ends.insert(ends.end(),
                    {{at, -reach, level}, {at, reach, level}, {-reach, at, level}, {reach, at, level}});
    }

    auto& floor = parent.add<LineStrip>();
    floor.setDescription("floor");
    floor.setVertices(ends);
    floor.setColor(palette::mix(palette::mist, palette::slate, 0.25));
    floor.setLayer(Layer::Back);
}

/// The front layer is not hidden even by the core around it.
void addCentre(ParentNode& parent) {
    auto& centre = parent.add<Marker>();
    centre.setDescription("centre");
    centre.setVertices({{0, 0, 0}});
    centre.setStyle(PrimMarkerStyle::FivePointStar);
    centre.setSize(16);
    centre.setEdgeColor(palette::ink);
    centre.setFaceColor(palette::paper);
    centre.setLayer(Layer::Front);
}

} // namespace

void buildGlass(Figure& figure) {
    figure.setColor(palette::paper);
    auto& camera = figure.addCamera();
    // The panes cut through each other and are translucent, so no fixed order of drawing would
    // suit them.
    camera.setDepthSort(true);
    // The eye is about 6.5 units from its target and the scene reaches less than 2 from it, so the
    // content lies well between the planes at 1 and 20.
    camera.setProjectionMatrix(Matrix4x4d::createPerspective(0.47, 1.0 * width / height, 1, 20));
    camera.setViewMatrix(Matrix4x4d::createLookAt({3.3, -4.9, 2.5}, {0, 0, -0.27}, {0, 0, 1}));
    camera.add<LightSource>().setPosition({-0.1, -0.8, 0.9});

    auto& space = camera.add<DataSpace>();
    addCentre(space);
    addPane(space, "gold", {}, palette::gold, 0.36);
    // Quarter turns about x and y stand these two panes upright, at right angles to each other.
    addPane(space, "coral", Matrix4x4d::createRotation({1, 0, 0}, pi / 2), palette::coral, -0.12);
    addPane(space, "sky", Matrix4x4d::createRotation({0, 1, 0}, pi / 2), palette::sky, 0.36);
    addCore(space);
    addOrbit(space);
    addDust(space);
    addFloor(space);
}

} // namespace gallery
