/*
 * Shows a block of computed densities as a translucent volume inside a wire box. The densities are
 * sampled at the centres of the cells, stored as bytes, and turned into colour and opacity by a
 * table with one entry for each byte value. The same limits place the box, the volume and the
 * camera's target, and set the scale of the sampling.
 */
#include "scenes/Box.h"
#include "scenes/Palette.h"
#include "scenes/Scenes.h"
#include "vy/Typed.h"

namespace gallery {
namespace {

constexpr gui_objects::BoundingVolume limits{{10, -1.5, 0}, {14, 1.5, 3}};

/// A ring around two lobes, at a point measured from the middle of the box.
double density(const Vector3d& p) {
    const auto glow = [](double distance, double size) { return std::exp(-std::pow(distance / size, 2)); };
    // The inner hypot is the distance from the x axis, so the ring is a circle of radius 0.95 in
    // the plane x = 0.
    const double ring = glow(std::hypot(std::hypot(p.y, p.z) - 0.95, p.x), 0.26);
    // The absolute value folds both lobes into one, centred at x = 0.95 and -0.95. The factor 0.8
    // stretches them along x by a quarter.
    const double lobes = glow(Vector3d{(std::abs(p.x) - 0.95) * 0.8, p.y, p.z}.length(), 0.55);
    // Ring and lobes can add up to more than 1, and the result is multiplied by 255 to fit a byte.
    return std::min(0.8 * ring + lobes, 1.0);
}

ArrayBase sampleDensity(std::size_t nx, std::size_t ny, std::size_t nz) {
    const Vector3d extent = limits.max - limits.min;
    // Gives the cell's centre as a share of the block, measured from its middle: cell 0 of 96
    // gives about -0.495, which an extent of 4 turns into -1.98.
    const auto centreOf = [](std::size_t cell, std::size_t count) { return (cell + 0.5) / count - 0.5; };
    std::vector<std::uint8_t> values;
    // x varies fastest and z slowest, to match the dimensions given to makeArray.
    for (std::size_t z = 0; z < nz; ++z)
        for (std::size_t y = 0; y < ny; ++y)
            for (std::size_t x = 0; x < nx; ++x)
                values.push_back(255 * density({centreOf(x, nx) * extent.x, centreOf(y, ny) * extent.y,
                                                centreOf(z, nz) * extent.z}));
    return vy::makeArray({nx, ny, nz}, values);
}

/// Thin values are a dark haze, dense ones bright and nearly solid.
ArrayBase makeTransferFunction() {
    std::vector<Color4b> colors;
    for (int value = 0; value < 256; ++value) {
        const double share = value / 255.0;
        // Opacity grows faster than the value: 255 gets an alpha of 70, and 128 only about 20.
        colors.push_back(
            palette::withAlpha(palette::sample(palette::ember, 0.2 + share), 70 * std::pow(share, 1.8)));
    }
    return makeColors(colors);
}

} // namespace

void buildVolume(Figure& figure) {
    figure.setColor(palette::ink);
    auto& camera = figure.addCamera();
    camera.setDepthSort(true);
    camera.setTransparencyMethod(
        TransparencyMethod::ObjectSort); // peeling would keep only the nearest slices
    const Point3d centre = (limits.min + limits.max) * 0.5;
    camera.setViewMatrix(Matrix4x4d::createLookAt(centre + Vector3d{5, -10, 3.6}, centre, {0, 0, 1}));
    // The camera is about 11.7 from the centre and the block reaches 2.9 from it, so all of it
    // lies between the planes at 5 and 20.
    camera.setProjectionMatrix(Matrix4x4d::createPerspective(0.45, 1.0 * width / height, 5, 20));

    addBoxEdges(camera, limits).setColor(palette::slate);
    // 96 by 72 by 72 cells over 4 by 3 by 3 units makes each cell a cube.
    addObject(camera, "Volume",
              {{"XLim", makeNumbers({limits.min.x, limits.max.x})},
               {"YLim", makeNumbers({limits.min.y, limits.max.y})},
               {"ZLim", makeNumbers({limits.min.z, limits.max.z})},
               {"Data", sampleDensity(96, 72, 72)},
               {"TransferFunction", makeTransferFunction()}});
}

} // namespace gallery
