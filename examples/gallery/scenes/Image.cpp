/*
 * Paints a sunset pixel by pixel and shows it in two ways under one perspective camera. The colour
 * at each place is a pure function of its coordinates, and the finished array feeds both the
 * texture of a turned face and a flat pixmap.
 */
#include "scenes/Palette.h"
#include "scenes/Scenes.h"

namespace gallery {
namespace {

constexpr int pictureWidth = 300, pictureHeight = 400, border = 10;

/// A low sun behind ranges of hills. Both coordinates are in picture heights.
Color4b sunset(double x, double y) {
    // Softens edges: turns a distance inside a shape into pixels and then into a share. On the
    // edge it is 0.5, and half a pixel further in, at 0.00125, it is 1.
    const auto coverage = [](double inside) { return std::clamp(inside * pictureHeight + 0.5, 0.0, 1.0); };
    const double fromSun = std::hypot(x - 0.5, y - 0.6);
    Color4b color = palette::sample(palette::ember, 1.32 - 0.95 * y - 0.45 * fromSun);
    color = palette::mix(color, {255, 248, 220}, coverage(0.085 - fromSun));
    // From the farthest range to the nearest, each painted over the last. The ridges sink from
    // about 0.52 to 0.12 and the colours darken on the way, so reversing the loop would bury the
    // near hills.
    for (int range = 0; range < 5; ++range) {
        const double ridge = 0.52 - 0.1 * range + 0.04 * std::sin((8 - range) * x + 2.4 * range + 0.6) +
                             0.012 * std::sin(23 * x + 5 * range);
        const Color4b hazy = palette::sample(palette::ember, 0.52 - 0.135 * range + 0.7 * (ridge - y));
        color = palette::mix(color, hazy, coverage(ridge - y));
    }
    return color;
}

ArrayBase paintPicture() {
    std::vector<Color4b> pixels;
    for (int y = 0; y < pictureHeight; ++y)
        for (int x = 0; x < pictureWidth; ++x) {
            // The distance to the nearest edge decides. Across the width, columns 0 to 9 and 290
            // to 299 are paper.
            const bool inside = std::min({x, y, pictureWidth - 1 - x, pictureHeight - 1 - y}) >= border;
            pixels.push_back(inside ? sunset(1.0 * x / pictureHeight, 1.0 * y / pictureHeight)
                                    : palette::paper);
        }
    return makeImage(pictureWidth, pictureHeight, pixels);
}

} // namespace

// One host array, shown twice: as a texture that turns with its face, and as a pixmap that stays pixel for
// pixel.
void buildImage(Figure& figure) {
    figure.setColor(palette::ink);
    const ArrayBase picture = paintPicture();

    // At z = 0, one unit is one pixel.
    constexpr double distance = 900;
    auto& camera = figure.addCamera();
    // The angle is chosen so that a plane 900 away is exactly as high as the canvas, and the view
    // matrix puts z = 0 there. Change the distance in both places together, as the constant does.
    camera.setProjectionMatrix(Matrix4x4d::createPerspective(2 * std::atan(height / 2.0 / distance),
                                                             1.0 * width / height, 100, 2000));
    camera.setViewMatrix(Matrix4x4d::createTranslation({0, 0, -distance}));

    auto& turned = camera.add<Transform>();
    // Read from the right: the square from -1 to 1 is scaled to 300 by 400, turned about its own
    // middle, then moved left.
    turned.setMatrixValue(Matrix4x4d::createTranslation({-170, 0, 0}) *
                          Matrix4x4d::createRotation({0, 1, 0}, 0.75) *
                          Matrix4x4d::createScale({pictureWidth / 2.0, pictureHeight / 2.0, 1}));
    auto& face = turned.add<Quadrilateral>();
    face.setVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
    // Texture corners follow the order of the vertices above; changing one list alone would flip
    // or twist the picture.
    face.setTextureMapped({{0, 0}, {0, 1}, {1, 1}, {1, 0}}, std::make_shared<Texture>(picture));

    auto& pixmap = camera.add<Pixmap>();
    pixmap.setColorData(picture);
    pixmap.setPosition(makeVectors({{30, -pictureHeight / 2.0, 0}}));
}

} // namespace gallery
