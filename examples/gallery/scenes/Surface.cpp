/*
 * Builds a lit, rippled surface that is cut off by a clip box, with a flat map of the same heights
 * on the floor and two walls behind. One height function feeds the vertices, the normals and the
 * colour positions, so these agree at every grid point. The surface and the map come from the same
 * grid builder; the map is merely squashed, lowered and stripped of its normals. buildSurface adds
 * the walls outside the clip box and the other two inside it.
 */
#include "scenes/Palette.h"
#include "scenes/Scenes.h"

namespace gallery {
namespace {

constexpr double reach = 1.2; // of the data, which overhangs the box on every side
constexpr double floorLevel = -0.75, ceiling = 0.62;

/// Ripples around a well, and two hills.
double elevation(double x, double y) {
    // A bell that is 1 at its centre and falls to 1/e where the squared distance equals `spread`.
    const auto hill = [&](double cx, double cy, double spread) {
        return std::exp(-(std::pow(x - cx, 2) + std::pow(y - cy, 2)) / spread);
    };
    const double distance = std::hypot(x - 0.3, y + 0.35);
    return 0.62 * hill(-0.45, 0.4, 0.16) + 0.36 * hill(0.6, 0.62, 0.08) -
           0.2 * std::cos(10 * distance) * std::exp(-1.5 * distance * distance) - 0.04;
}

// Takes the slope from central differences. The normal of z = f(x, y) is (-df/dx, -df/dy, 1); all
// three parts are multiplied by 2 * step here, and normalizing removes that factor.
Vector3d normalAt(double x, double y) {
    constexpr double step = 1e-4;
    return gui_objects::normalized({elevation(x - step, y) - elevation(x + step, y),
                                    elevation(x, y - step) - elevation(x, y + step), 2 * step});
}

/// A grid coloured by elevation: one strip for each row, with neighbours sharing their vertices by index.
Quadrilateral& addSurface(ParentNode& parent, const std::shared_ptr<const Texture>& colormap) {
    constexpr std::uint32_t size = 141;
    std::vector<Point3d> points, normals;
    std::vector<float> places;
    for (std::uint32_t i = 0; i < size * size; ++i) {
        const std::uint32_t row = i / size, column = i % size;
        const double x = std::lerp(-reach, reach, column / (size - 1.0));
        const double y = std::lerp(-reach, reach, row / (size - 1.0));
        points.push_back({x, y, elevation(x, y)});
        normals.push_back(normalAt(x, y));
        // Maps heights from -0.3 to 0.55 onto 0 to 1 for the colormap. It reads the point just
        // added, so the points must be filled first.
        places.push_back((points.back().z + 0.3) / 0.85);
    }

    // Both lists count from 1. `strips` holds where each strip starts in `indices`, and ends with
    // one entry past the last index: 1, 283, 565 and so on up to 39481 for 140 strips of 282
    // indices.
    std::vector<std::uint32_t> indices, strips{1};
    // Stops before the last row, which has no row beyond it to pair with.
    for (std::uint32_t vertex = 1; vertex <= size * (size - 1); ++vertex) {
        // Pairs a vertex with its neighbour in the next row: 1 with 142, 2 with 143.
        indices.insert(indices.end(), {vertex, vertex + size});
        if (vertex % size == 0)
            strips.push_back(indices.size() + 1);
    }

    auto& surface = parent.add<Quadrilateral>();
    surface.setVertices(points);
    surface.setVertexIndices(makeIndices(indices));
    surface.setStripData(makeIndices(strips));
    surface.setColormapped(places, colormap);
    surface.setNormals(NormalBinding::Interpolated, makeVectors(normals));
    surface.setFaceOffsetFactor(0); // or slopes seen edge-on would sink behind the walls
    return surface;
}

/// The same grid pressed flat, in a few pale bands.
void addContourMap(ParentNode& parent) {
    std::vector<Color4b> bands;
    for (int band = 0; band < 12; ++band)
        bands.push_back(palette::mix(palette::sample(palette::lagoon, band / 11.0), palette::paper, 0.4));

    auto& floor = parent.add<Transform>();
    // The squashing comes first, then the lowering. Heights shrink to about a thousandth, so the
    // map stays within 0.01 of the floor, which is the slack that the clip box leaves below it.
    floor.setMatrixValue(Matrix4x4d::createTranslation({0, 0, floorLevel}) *
                         Matrix4x4d::createScale({1, 1, 1e-3}));
    // Takes back the normals that addSurface has set.
    addSurface(floor, std::make_shared<Texture>(makeColors(bands))).setNormals(NormalBinding::None, {});
}

// Two quadrilaterals, at x = -1 and y = 1: the sides of the box that face away from the camera's
// place at positive x and negative y.
void addBackWalls(ParentNode& parent) {
    auto& walls = parent.add<Quadrilateral>();
    walls.setVertices({{-1, -1, floorLevel},
                       {-1, -1, ceiling},
                       {-1, 1, ceiling},
                       {-1, 1, floorLevel},
                       {-1, 1, floorLevel},
                       {-1, 1, ceiling},
                       {1, 1, ceiling},
                       {1, 1, floorLevel}});
    walls.setColors(ColorBinding::Discrete,
                    {palette::mist, palette::mix(palette::mist, palette::paper, 0.45)});
}

} // namespace

void buildSurface(Figure& figure) {
    figure.setColor(palette::paper);
    auto& camera = figure.addCamera();
    camera.setDepthSort(true);
    camera.setProjectionMatrix(Matrix4x4d::createPerspective(0.47, 1.0 * width / height, 1, 20));
    camera.setViewMatrix(Matrix4x4d::createLookAt({3.1, -4.3, 2.75}, {0, 0, -0.22}, {0, 0, 1}));

    camera.add<LightSource>().setPosition({-0.2, -0.6, 1});
    auto& fill = camera.add<LightSource>();
    fill.setPosition({1, 0.4, 0.5});
    fill.setColor({0.3, 0.27, 0.22});

    // The walls lie exactly on two faces of the clip box, so they are kept out of it.
    addBackWalls(camera);
    auto& box = camera.add<ClipNode>();
    box.setBox({-1, -1, floorLevel - 0.01}, {1, 1, ceiling});
    addContourMap(box);
    addSurface(box, palette::makeColormap(palette::lagoon))
        .setReflectance({.ambientStrength = 0.42,
                         .diffuseStrength = 0.62,
                         .specularStrength = 0.3,
                         .specularExponent = 14});
}

} // namespace gallery
