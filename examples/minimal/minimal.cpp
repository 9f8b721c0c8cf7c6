/*
 * Plots a damped cosine with a label and writes it to a PNG file. The figure is built first
 * without a canvas; the canvas then takes it over in `update`, which has to come before `capture`.
 */
#include <cairo/Png.h>
#include <canvas/ZEPHCanvas.h>
#include <graphics/Scene.h>

#include <cmath>

int main() {
    using namespace graphics::scene;

    Figure figure;
    figure.setColor({255, 255, 255});
    Camera& camera = figure.addCamera();
    // Leaves a margin around the curve, which spans 0 to 20 and stays within -1 and 1.
    camera.setProjectionMatrix(Matrix4x4d::createOrthographic(-1, 21, -1.1, 1.1, -1, 1));

    std::vector<Point3d> points;
    for (double t = 0; t <= 20; t += 0.05)
        points.push_back({t, std::exp(-t / 8) * std::cos(2 * t), 0});
    auto& line = camera.add<LineStrip>();
    line.setStrip(points);
    line.setLineWidth(2);
    line.setColor({20, 110, 190});

    auto& label = camera.add<Text>();
    label.setVertices({{10, 0.7, 0}});
    label.setStrings({"A damped oscillation"});

    kz::ZEPHCanvas canvas({.width = 640, .height = 360, .samples = 4});
    canvas.update(figure);
    gui_objects::writePng(canvas.capture(), "minimal.png");
}
