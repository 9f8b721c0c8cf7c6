/*
 * Draws the same striped faces under different OpenGL limits and checks that the picture stays
 * right while the textures and buffers in the context change. The fixture builds the faces,
 * expectRightPictures draws them before and after two kinds of restart, and uploads then asks the
 * context what it holds. Tests that need another driver environment go through rerunWith, and
 * return at once where it gives true.
 */
#include "support/FigureTest.h"
#include "support/Process.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>

namespace {

using namespace graphics::scene;
using gui_objects::Color4b;
using Restart = kz::ZEPHCanvas::Restart;

constexpr int imageWidth = 100, imageHeight = 5;

/// Five stripes across, five rows up.
Color4b colorAt(int x, int row) {
    // The integer division makes the stripes: x = 45 gives 45 / 20 * 60 = 120. The largest value
    // is 4 * 60 = 240, which fits a byte.
    return {static_cast<std::uint8_t>(x / 20 * 60), static_cast<std::uint8_t>(row * 60), 128};
}

std::shared_ptr<Texture> makeTexture(int height) {
    std::vector<Color4b> pixels;
    for (int i = 0; i < imageWidth * height; ++i)
        pixels.push_back(colorAt(i % imageWidth, i / imageWidth));
    // A single row becomes a list of colours, as for a colormap; more rows become an image.
    return std::make_shared<Texture>(height == 1 ? graphics::datatype::makeColors(pixels)
                                                 : graphics::datatype::makeImage(imageWidth, height, pixels));
}

/// Textures whose sizes are no powers of two, in chunks and in a clipped copy.
class Fallbacks : public test::FigureTest {
protected:
    Fallbacks() {
        options.width = 120; // beyond the image, which ends at x = 100, its last column goes on
        Camera& camera = addPixelCamera();
        // Coordinate 2 lies at x = 200, so the image fills x = 0 to 100 with one texel for each
        // pixel, and each of its five rows is 10 pixels high.
        test::addRectangle(camera, {0, 0, 200, 50}, test::black)
            .setTextureMapped({{0, 0}, {0, 1}, {2, 1}, {2, 0}}, makeTexture(imageHeight));
        auto& indexed = test::addRectangle(camera, {0, 50, 200, 70}, test::black);
        indexed.setColormapped({0, 0, 2, 2}, makeTexture(1));
        // The same corners in the same cyclic order, only starting at the second, so the picture
        // doesn't change but the coordinates must be gathered through the indices.
        indexed.setVertexIndices(makeIndices({2, 3, 4, 1}));
        // Coordinate 1 again falls on x = 100, since 1e6 / 1e4 = 100, so this far face has to show
        // the same stripes as the one below it.
        test::addRectangle(camera, {0, 70, 1e6, 90}, test::black)
            .setColormapped({0, 0, 1e4, 1e4}, makeTexture(1));
    }

    void expectRightPicture() {
        const gui_objects::Image picture = draw();
        // Samples the middle of each stripe and row. At x = 110 the last column, 99, is expected,
        // and from y = 50 up there is only row 0.
        for (int x = 10; x < 120; x += 20)
            for (int y = 5; y < 90; y += 10)
                ASSERT_EQ(picture.at(x, y), colorAt(std::min(x, imageWidth - 1), y < 50 ? y / 10 : 0))
                    << x << ", " << y;
    }

    void expectRightPictures() {
        const test::ScopedPreference budget(kzutils::GraphicsPrefs::ChunkBytes, 1);
        canvas().update(figure);
        canvas().printToImage(); // reads the coordinates before any context has seen their textures
        expectRightPicture();
        for (const Restart kind : {Restart::SameContext, Restart::NewContext}) {
            canvas().restart(kind);
            expectRightPicture();
        }
    }

    struct Uploads {
        std::vector<int> imageWidths;
        int buffers = 0;
    };

    /// Asks the context itself. Its few objects have small names.
    Uploads uploads() {
        Uploads found;
        // OpenGL answers only on the thread that has the context. The lambda fills a local by
        // reference, so the call has to be finished before the return.
        canvas().runOnRenderingThread([&](auto&) {
            for (GLuint name = 1; name < 32; ++name) {
                GLint width = 0;
                if (glIsTexture(name))
                    glGetTextureLevelParameteriv(name, 0, GL_TEXTURE_WIDTH, &width);
                // Names that are no textures, or have no image at level 0, leave the width at 0
                // and aren't listed.
                if (width > 0)
                    found.imageWidths.push_back(width);
                found.buffers += glIsBuffer(name);
            }
        });
        return found;
    }
};

using testing::ElementsAre;

TEST_F(Fallbacks, AreNotUsedWithoutNeed) {
    expectRightPictures();
    EXPECT_THAT(uploads().imageWidths, ElementsAre(100, 100, 100));
    EXPECT_GT(uploads().buffers, 0);
}

TEST_F(Fallbacks, OldOpenGLDrawsWithoutBuffers) {
    if (test::rerunWith({{"MESA_GL_VERSION_OVERRIDE", "2.0"}}))
        return;
    expectRightPictures();
    EXPECT_EQ(uploads().buffers, 0);
}

TEST_F(Fallbacks, ImagesArePaddedToPowersOfTwo) {
    if (test::rerunWith({{"MESA_EXTENSION_OVERRIDE", "-GL_ARB_texture_non_power_of_two"}}))
        return;
    expectRightPictures();
    // 128 is the next power of two above 100.
    EXPECT_THAT(uploads().imageWidths, ElementsAre(128, 128, 128));
}

TEST_F(Fallbacks, ImagesAreReducedToTheSizeLimit) {
    if (test::rerunWith({{"OSG_MAX_TEXTURE_SIZE", "32"}}))
        return;
    expectRightPictures();
    EXPECT_THAT(uploads().imageWidths, ElementsAre(32, 32, 32));
    // A texel now covers 100 / 32 = 3.125 pixels, so x = 20 falls into texel 6, from 18.75 to
    // 21.875. Of that, 1.875 lie past 20, which is 0.6 of the texel, and 0.6 * 60 = 36.
    EXPECT_THAT(draw().at(20, 60), test::IsNearColor(Color4b{36, 0, 128}, 1))
        << "a colormap's entries are averaged, and six tenths of this texel lie in the second stripe";
}

} // namespace
