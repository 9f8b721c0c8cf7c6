/*
 * Converts small textures and compares the texels that the painter keeps with values worked out by
 * hand. Most cases go through a single pixel: its components are copied raw into an image, wrapped
 * in a texture, converted and read back from the texture's user data. Layout, component type, row
 * padding and refusal are tested apart, so that a failure points to one of them.
 */
#include "render/painter/PainterTextures.h"

#include "cairo/ImageWriters.h"
#include "kzcore/PainterRenderer.h"

#include <osg/Texture2D>

#include <gmock/gmock.h>

#include <climits>
#include <cstring>

namespace {

using namespace kz::openscenegraph;
using gui_objects::Color4b;
using testing::ElementsAreArray;

/// Converts the texture, and gives the texels that the painter keeps of it, row by row.
std::vector<Color4b> convert(osg::Texture& texture) {
    // Nothing is drawn here; the small picture merely provides the surface that a renderer needs.
    kz::PictureWriter writer(1, 1);
    const auto surface = writer.createSurface();
    kz::PainterRenderer renderer(*surface);
    convertTexture(renderer, texture);
    // The conversion leaves its result in the texture's user data, so the copy is read from there
    // and not from a return value.
    const gui_objects::renderer::Texture& copy = *kz::findUserData<kz::TextureUserData>(texture)->get();
    std::vector<Color4b> texels;
    for (int row = 0; row < copy.getHeight(); ++row)
        for (int column = 0; column < copy.getWidth(); ++column)
            texels.push_back(copy.at(column, row));
    return texels;
}

/// One pixel of these components.
template <class Component>
osg::ref_ptr<osg::Image> makePixel(GLenum format, GLenum type, std::vector<Component> components) {
    const osg::ref_ptr image = new osg::Image;
    image->allocateImage(1, 1, 1, format, type);
    // The length of the copy below comes from the vector, so the components have to fill the pixel
    // exactly: GL_RGBA in 16 bits takes four of them, or 8 bytes.
    EXPECT_EQ(image->getTotalSizeInBytes(), components.size() * sizeof(Component));
    std::memcpy(image->data(), components.data(), components.size() * sizeof(Component));
    return image;
}

Color4b convertPixel(const osg::ref_ptr<osg::Image>& image) {
    const osg::ref_ptr texture = new osg::Texture2D(image);
    const std::vector<Color4b> texels = convert(*texture);
    EXPECT_EQ(texels.size(), 1U);
    // The check above does not stop the test, so at() turns an empty result into an exception.
    return texels.at(0);
}

TEST(PainterTextures, TakeEveryLayoutAsOpenGLDrawsIt) {
    const std::vector<std::uint8_t> bytes{10, 20, 30, 40};
    // Uses the leading bytes alone. As these all differ, the result shows where each one went.
    const auto take = [&](GLenum format, std::size_t numComponents) {
        return convertPixel(
            makePixel(format, GL_UNSIGNED_BYTE, std::vector(bytes.begin(), bytes.begin() + numComponents)));
    };
    EXPECT_EQ(take(GL_RGBA, 4), Color4b(10, 20, 30, 40));
    EXPECT_EQ(take(GL_RGB, 3), Color4b(10, 20, 30, 255));
    EXPECT_EQ(take(GL_BGRA, 4), Color4b(30, 20, 10, 40));
    EXPECT_EQ(take(GL_BGR, 3), Color4b(30, 20, 10, 255));
    // Luminance fills the three colours and leaves alpha full, whereas intensity, below, fills
    // alpha too.
    EXPECT_EQ(take(GL_LUMINANCE, 1), Color4b(10, 10, 10, 255));
    EXPECT_EQ(take(GL_LUMINANCE_ALPHA, 2), Color4b(10, 10, 10, 20));
    EXPECT_EQ(take(GL_INTENSITY, 1), Color4b(10, 10, 10, 10));
    // Colours that the layout lacks become 0, unlike a missing alpha, which becomes 255.
    EXPECT_EQ(take(GL_RED, 1), Color4b(10, 0, 0, 255));
    EXPECT_EQ(take(GL_RG, 2), Color4b(10, 20, 0, 255));
    // The colour that it modulates stays as it is.
    EXPECT_EQ(take(GL_ALPHA, 1), Color4b(255, 255, 255, 10));
}

// Values are scaled so that the greatest of their type gives 255, and are rounded to the nearest:
// a half float of 0.25 gives 63.75, thus 64, and 0.75 gives 191.25, thus 191.
TEST(PainterTextures, TakeEveryTypeFromZeroToOne) {
    // Signed values below zero count as zero, and floats are clamped.
    EXPECT_EQ(convertPixel(makePixel<std::uint8_t>(GL_RGBA, GL_UNSIGNED_BYTE, {0, 51, 204, 255})),
              Color4b(0, 51, 204, 255));
    // 64 / 127 * 255 is about 128.5, which rounds up to 129; the wider signed types below come out
    // closer to one half, and give 128.
    EXPECT_EQ(convertPixel(makePixel<std::int8_t>(GL_RGBA, GL_BYTE, {-128, 0, 127, 64})),
              Color4b(0, 0, 255, 129));
    // 13107 is a fifth of 65535, and 52428 is four fifths: 51 and 204 of 255.
    EXPECT_EQ(convertPixel(makePixel<std::uint16_t>(GL_RGBA, GL_UNSIGNED_SHORT, {0, 13107, 65535, 52428})),
              Color4b(0, 51, 255, 204));
    EXPECT_EQ(convertPixel(makePixel<std::int16_t>(GL_RGBA, GL_SHORT, {-32768, -1, 32767, 16384})),
              Color4b(0, 0, 255, 128));
    EXPECT_EQ(convertPixel(makePixel<std::uint32_t>(GL_RGBA, GL_UNSIGNED_INT,
                                                    {0, 858993459, 4294967295U, 3435973836U})),
              Color4b(0, 51, 255, 204));
    EXPECT_EQ(convertPixel(makePixel<std::int32_t>(GL_RGBA, GL_INT, {INT_MIN, 0, INT_MAX, 1 << 30})),
              Color4b(0, 0, 255, 128));
    EXPECT_EQ(convertPixel(makePixel<float>(GL_RGBA, GL_FLOAT, {-0.5F, 0.2F, 1.5F, 0.8F})),
              Color4b(0, 51, 255, 204));
    // -0.5, 0.25, 2 and 0.75.
    EXPECT_EQ(
        convertPixel(makePixel<std::uint16_t>(GL_RGBA, GL_HALF_FLOAT, {0xb800, 0x3400, 0x4000, 0x3a00})),
        Color4b(0, 64, 255, 191));
    EXPECT_EQ(convertPixel(makePixel<float>(GL_LUMINANCE_ALPHA, GL_FLOAT, {0.2F, 0.8F})),
              Color4b(51, 51, 51, 204));
    // The order of the colours is reversed for wide components as well, and the missing alpha is
    // full.
    EXPECT_EQ(convertPixel(makePixel<std::uint16_t>(GL_BGR, GL_UNSIGNED_SHORT, {0, 13107, 65535})),
              Color4b(255, 51, 0, 255));
}

TEST(PainterTextures, ReadRowsInOrderOfRisingTWhateverTheirPadding) {
    const osg::ref_ptr image = new osg::Image;
    constexpr int width = 3, height = 2;
    // Rows of 9 bytes, each padded to 12.
    image->allocateImage(width, height, 1, GL_RGB, GL_UNSIGNED_BYTE, 4);
    // Without padding the test would prove nothing about it.
    ASSERT_EQ(image->getRowStepInBytes(), 12U);
    std::vector<Color4b> expected;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            // Gives 0, 10, 20 and 100, 110, 120, so that a swapped row, a swapped column or a
            // start inside the padding would show.
            const auto value = static_cast<std::uint8_t>(100 * row + 10 * column);
            // data() takes the row step into account, so the second row begins at byte 12.
            std::memset(image->data(column, row), value, 3);
            expected.push_back({value, value, value, 255});
        }
    }
    const osg::ref_ptr texture = new osg::Texture2D(image);
    EXPECT_THAT(convert(*texture), ElementsAreArray(expected));
}

TEST(PainterTextures, ReportWhatCannotBeConverted) {
    kz::PictureWriter writer(1, 1);
    const auto surface = writer.createSurface();
    kz::PainterRenderer renderer(*surface);
    // Refusal means two things: the conversion throws, and it leaves no copy behind on the
    // texture.
    const auto isRefused = [&](osg::Image* image) {
        const osg::ref_ptr texture = new osg::Texture2D(image);
        EXPECT_THROW(convertTexture(renderer, *texture), InvalidTextureException);
        return !kz::findUserData<kz::TextureUserData>(*texture);
    };

    EXPECT_TRUE(isRefused(nullptr));
    // This image exists but has no pixels, unlike the null one before it.
    EXPECT_TRUE(isRefused(new osg::Image));
    for (const auto& [format, type] : {std::pair<GLenum, GLenum>(GL_RGB, GL_UNSIGNED_SHORT_5_6_5),
                                       {GL_RGBA, GL_UNSIGNED_INT_8_8_8_8},
                                       {GL_COMPRESSED_RGB_S3TC_DXT1_EXT, GL_UNSIGNED_BYTE},
                                       {GL_DEPTH_COMPONENT, GL_FLOAT}}) {
        const osg::ref_ptr image = new osg::Image;
        // Four by four is one whole block of the compressed format.
        image->allocateImage(4, 4, 1, format, type);
        // Makes sure that the refusal is due to the format or type, and not to an image without
        // data.
        ASSERT_TRUE(image->valid()) << format << ' ' << type;
        EXPECT_TRUE(isRefused(image)) << format << ' ' << type;
    }
}

} // namespace
