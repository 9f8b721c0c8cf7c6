#include "canvas/ZEPHCanvas.h"
#include "scenes/Scenes.h"
#include "support/Pictures.h"

namespace {

using gui_objects::Image;

constexpr int blockSize = 4;

/// The mean of each block of pixels. Anti-aliasing moves ink within a block, but hardly changes how much
/// there is.
Image shrink(const Image& picture) {
    Image blocks(picture.getWidth() / blockSize, picture.getHeight() / blockSize);
    for (int y = 0; y < blocks.getHeight(); ++y) {
        for (int x = 0; x < blocks.getWidth(); ++x) {
            for (const auto channel :
                 {&gui_objects::Color4b::red, &gui_objects::Color4b::green, &gui_objects::Color4b::blue}) {
                int sum = 0;
                for (int i = 0; i < blockSize * blockSize; ++i)
                    sum += picture.at(x * blockSize + i % blockSize, y * blockSize + i / blockSize).*channel;
                blocks.at(x, y).*channel = sum / (blockSize * blockSize);
            }
        }
    }
    return blocks;
}

struct Comparison {
    const char* scene;
    const std::string* model = nullptr; ///< for the model scene, in place of its own
    int samples = 0;  ///< the painter smooths lines but not faces, so it depends on what the scene has
    int outliers = 5; ///< blocks, of 30,000, whose edges lie more than half a pixel apart
};

constexpr Comparison comparisons[] = {
    {.scene = "chart", .samples = 4},
    {.scene = "lines", .samples = 4},
    {.scene = "text"},
    {.scene = "polygons"},
    // OpenGL leaves the corners of wide outlines open.
    {.scene = "markers", .outliers = 45},
    // The painter sorts whole faces, also those that pierce others.
    {.scene = "surface", .outliers = 45},
    {.scene = "glass", .outliers = 45},
    // OpenGL blends neighbouring texels, where the painter takes the nearest.
    {.scene = "model", .model = &gallery::texturedModelFile, .outliers = 30},
};

class Routes : public testing::TestWithParam<Comparison> {};

TEST_P(Routes, ThePainterShowsWhatOpenGLShows) {
    const std::string ownModel = gallery::modelFile;
    if (GetParam().model)
        gallery::modelFile = *GetParam().model;
    graphics::Figure figure;
    gallery::findScene(GetParam().scene)->build(figure);
    gallery::modelFile = ownModel;
    kz::ZEPHCanvas canvas(
        {.width = gallery::width, .height = gallery::height, .samples = GetParam().samples});
    canvas.update(figure);
    const Image painted = shrink(canvas.printToImage());
    const Image drawn = shrink(canvas.capture());

    constexpr int halfAPixel = 256 / blockSize / 2;
    EXPECT_TRUE(
        test::picturesAgree(painted, drawn, {.tolerance = halfAPixel, .outliers = GetParam().outliers}))
        << "shapes";
    const int blocksOnEdges = drawn.getWidth() * drawn.getHeight() / 12;
    EXPECT_TRUE(test::picturesAgree(painted, drawn, {.tolerance = 8, .outliers = blocksOnEdges}))
        << "colours";
}

INSTANTIATE_TEST_SUITE_P(Gallery, Routes, testing::ValuesIn(comparisons), [](const auto& info) {
    return std::string(info.param.scene) + (info.param.model ? "Textured" : "");
});

} // namespace
