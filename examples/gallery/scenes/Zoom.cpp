#include "scenes/Palette.h"
#include "scenes/Polar.h"
#include "scenes/Scenes.h"

// A ring of blades, as after zooming in very far: each has its base in view and its tip a million views away.
// They are cut down to the view before OpenGL sees them, which keeps their edges true and their shading even.
void gallery::buildZoom(Figure& figure) {
    figure.setColor(palette::ink);
    auto& camera = figure.addCamera();
    camera.setProjectionMatrix(Matrix4x4d::createOrthographic(-1.6, 1.07, -0.9, 1.1, -1, 1));

    constexpr int count = 30;
    const auto alongEdge = [](int blade, double distance) {
        const double turns = 1.0 * blade / count;
        return polar(0.3, turns) + polar(distance, turns + 0.25);
    };

    std::vector<Point3d> corners;
    std::vector<Color4b> colors;
    for (int blade = 0; blade < count; ++blade) {
        corners.insert(corners.end(),
                       {alongEdge(blade, 0), alongEdge(blade - 1, 1.1), alongEdge(blade, 3e6)});
        const Color4b edge =
            palette::sample(palette::ember, 0.65 - 0.33 * polar(1, 1.0 * blade / count + 0.3).x);
        colors.insert(colors.end(), {edge, palette::ink, edge});
    }

    auto& blades = camera.add<TriangleStrip>();
    blades.setVertices(corners);
    blades.setColors(ColorBinding::Interpolated, colors);
}
