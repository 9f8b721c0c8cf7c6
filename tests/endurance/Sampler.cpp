/*
 * Builds the figure that the endurance tests draw, with small objects of many kinds under two
 * cameras, and takes such a figure apart again.
 */
#include "endurance/Sampler.h"

#include "graphics/ClassObjects.h"
#include "support/FigureTest.h"
#include "vy/Typed.h"

namespace test {

using namespace graphics::scene;

void addSampler(graphics::Figure& figure) {
    Camera& camera = figure.addCamera();
    // One unit is one pixel on a canvas of the sampler's size. With the shift by -5 below, the
    // range from 1 to 9 shows z from 4 down to -4, the same depth as the clip box.
    camera.setProjectionMatrix(Matrix4x4d::createOrthographic(0, samplerWidth, 0, samplerHeight, 1, 9));
    camera.setViewMatrix(Matrix4x4d::createTranslation({0, 0, -5}));
    camera.setDepthSort(true);
    camera.add<LightSource>();

    auto& clip = camera.add<ClipNode>();
    clip.setBox({2, 2, -4}, {46, 34, 4});
    auto& face = addRectangle(clip, {0, 10, 30, 26}, white, -1);
    face.setColormapped({0, 0, 1, 1}, std::make_shared<Texture>(makeColors({red, green, blue})));
    face.setNormals(NormalBinding::Object, makeVectors({{0, 0, 1}}));
    // Covers the centre (24, 18) as the face does, but at z 1 instead of -1 and so nearer to the
    // viewer.
    addRectangle(clip.add<Transform>(), {20, 14, 40, 30}, {0, 0, 255, 128}, 1);
    clip.add<Polygon>().setVertices({{32, 2}, {32, 9}, {36, 5}, {40, 9}, {40, 2}});

    auto& scissor = camera.add<ScissorRectangleClipNode>();
    scissor.setPosition({1, 1, 30, 12});
    auto& wide = scissor.add<LineStrip>();
    wide.setStrip({{2, 2}, {12, 8}, {40, 2}});
    wide.setLineWidth(3);
    wide.setLineStyle(LineStyle::Dashed);
    auto& aligned = camera.add<LineStrip>();
    aligned.setStrip({{1, 34}, {47, 34}});
    aligned.setAlignVertexCenters(true);

    camera.add<Marker>().setVertices({{43, 12}, {43, 24}});
    camera.add<Point>().setVertices({{44, 4}});
    auto& text = camera.add<Text>();
    text.setVertices({{2, 26}});
    text.setStrings({"Ag"});
    auto& pixmap = camera.add<Pixmap>();
    pixmap.setColorData(makeImage(2, 1, {red, green}));
    pixmap.setPosition(makeVectors({{20, 31}}));

    // This camera keeps its default matrices, so the limits are not in pixels.
    graphics::addObject(figure.addCamera(), "Volume",
                        {{"XLim", makeNumbers({0.8, 0.9})},
                         {"YLim", makeNumbers({0.8, 0.9})},
                         {"ZLim", makeNumbers({-0.3, -0.2})},
                         {"Data", vy::zeros<std::uint8_t>({2, 2, 2})},
                         {"TransferFunction", makeColors(std::vector(256, blue))}});
}

void removeCameras(graphics::Figure& figure) {
    // Looks at the children afresh each time, since every removal changes them; an empty figure is
    // left alone.
    while (!figure.getChildren().empty())
        figure.removeChild(*figure.getChildren().back());
}

} // namespace test
