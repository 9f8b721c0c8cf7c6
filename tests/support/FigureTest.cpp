/*
 * Gives tests a white figure and a canvas made at first use, with a camera that maps one unit of
 * the scene to one pixel.
 */
#include "support/FigureTest.h"

namespace test {

using namespace graphics::scene;

FigureTest::FigureTest() {
    figure.setColor(white);
    figure.settings.screenResolution = 72;
}

kz::ZEPHCanvas& FigureTest::canvas() {
    // The options are read here once, so a test must change them before its first use of the
    // canvas.
    if (!canvas_)
        canvas_ = std::make_unique<kz::ZEPHCanvas>(options);
    return *canvas_;
}

Camera& FigureTest::addPixelCamera() {
    Camera& camera = figure.addCamera();
    camera.setViewMatrix(Matrix4x4d::createTranslation({0, 0, -200}));
    // The eye is at z = 200 and sees depths from 100 to 300, so z from 100 down to -100 is
    // visible.
    camera.setProjectionMatrix(Matrix4x4d::createOrthographic(0, options.width, 0, options.height, 100, 300));
    return camera;
}

gui_objects::Image FigureTest::draw(const kz::CaptureOptions& how) {
    canvas().update(figure);
    return canvas().capture(how);
}

Quadrilateral& addRectangle(ParentNode& parent, const Rectangle2d& area, Color4b color, double z) {
    auto& face = parent.add<Quadrilateral>();
    // The corners run from the lower left by way of the upper left; texture coordinates must
    // follow the same order.
    face.setVertices({{area.getXMin(), area.getYMin(), z},
                      {area.getXMin(), area.getYMax(), z},
                      {area.getXMax(), area.getYMax(), z},
                      {area.getXMax(), area.getYMin(), z}});
    face.setColor(color);
    return face;
}

} // namespace test
