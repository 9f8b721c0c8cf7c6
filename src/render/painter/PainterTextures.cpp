#include "render/painter/PainterTextures.h"

#include "kzcore/PainterRenderer.h"

#include <osg/Texture>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <optional>
#include <type_traits>

namespace kz::openscenegraph {
namespace {

/// Where each of red, green, blue and alpha comes from: the index of a component, or a constant.
enum Source : int { Zero = -1, One = -2 };
using Sources = std::array<int, 4>;

struct Layout {
    int numComponents;
    Sources sources;
};

/// Each as OpenGL reads pixels into RGBA: a missing colour is black, a missing alpha opaque.
std::optional<Layout> findLayout(GLenum pixelFormat) {
    switch (pixelFormat) {
    case GL_RGBA: return Layout{4, {0, 1, 2, 3}};
    case GL_RGB: return Layout{3, {0, 1, 2, One}};
    case GL_BGRA: return Layout{4, {2, 1, 0, 3}};
    case GL_BGR: return Layout{3, {2, 1, 0, One}};
    case GL_LUMINANCE: return Layout{1, {0, 0, 0, One}};
    case GL_LUMINANCE_ALPHA: return Layout{2, {0, 0, 0, 1}};
    case GL_ALPHA: return Layout{1, {Zero, Zero, Zero, 0}};
    case GL_INTENSITY: return Layout{1, {0, 0, 0, 0}};
    case GL_RED: return Layout{1, {0, Zero, Zero, One}};
    case GL_RG: return Layout{2, {0, 1, Zero, One}};
    default: return std::nullopt;
    }
}

/// What a texture keeps of the RGBA that it is given. Channels that it has not stay out of a texture
/// function's way: a colour of white and an alpha of one.
Sources keptBy(TexelChannels channels) {
    switch (channels) {
    case TexelChannels::Alpha: return {One, One, One, 3};
    case TexelChannels::Luminance: return {0, 0, 0, One};
    case TexelChannels::LuminanceAlpha: return {0, 0, 0, 3};
    case TexelChannels::Intensity: return {0, 0, 0, 0};
    case TexelChannels::Red: return {0, Zero, Zero, One};
    case TexelChannels::RedGreen: return {0, 1, Zero, One};
    case TexelChannels::Rgb: return {0, 1, 2, One};
    case TexelChannels::Rgba: return {0, 1, 2, 3};
    }
    return {0, 1, 2, 3};
}

/// A texture's format as OpenGL keeps it, with the bits of each kept channel where they are fewer than the
/// eight of a picture. The bits are those that Mesa stores, which may be more than a format asks for. An
/// image's own internal format may be a pixel format, which OpenSceneGraph passes on as its components.
struct InternalFormat {
    TexelChannels channels;
    std::array<int, 4> bits{};
};

std::optional<InternalFormat> findInternalFormat(GLint format) {
    using enum TexelChannels;
    switch (format) {
    case GL_ALPHA:
    case GL_ALPHA8:
    case GL_ALPHA4:
    case GL_ALPHA12:
    case GL_ALPHA16:
    case GL_ALPHA16F_ARB:
    case GL_ALPHA32F_ARB:
    case GL_COMPRESSED_ALPHA: return InternalFormat{Alpha};
    case 1:
    case GL_LUMINANCE:
    case GL_LUMINANCE4:
    case GL_LUMINANCE8:
    case GL_LUMINANCE12:
    case GL_LUMINANCE16:
    case GL_LUMINANCE16F_ARB:
    case GL_LUMINANCE32F_ARB:
    case GL_COMPRESSED_LUMINANCE: return InternalFormat{Luminance};
    case GL_LUMINANCE4_ALPHA4: return InternalFormat{LuminanceAlpha, {4, 4, 4, 4}};
    case 2:
    case GL_LUMINANCE_ALPHA:
    case GL_LUMINANCE6_ALPHA2:
    case GL_LUMINANCE8_ALPHA8:
    case GL_LUMINANCE12_ALPHA4:
    case GL_LUMINANCE12_ALPHA12:
    case GL_LUMINANCE16_ALPHA16:
    case GL_LUMINANCE_ALPHA16F_ARB:
    case GL_LUMINANCE_ALPHA32F_ARB:
    case GL_COMPRESSED_LUMINANCE_ALPHA: return InternalFormat{LuminanceAlpha};
    case GL_INTENSITY:
    case GL_INTENSITY4:
    case GL_INTENSITY8:
    case GL_INTENSITY12:
    case GL_INTENSITY16:
    case GL_INTENSITY16F_ARB:
    case GL_INTENSITY32F_ARB:
    case GL_COMPRESSED_INTENSITY: return InternalFormat{Intensity};
    case GL_RED:
    case GL_R8:
    case GL_R16:
    case GL_R16F:
    case GL_R32F:
    case GL_COMPRESSED_RED: return InternalFormat{Red};
    case GL_RG:
    case GL_RG8:
    case GL_RG16:
    case GL_RG16F:
    case GL_RG32F:
    case GL_COMPRESSED_RG: return InternalFormat{RedGreen};
    case GL_R3_G3_B2: return InternalFormat{Rgb, {3, 3, 2}};
    case GL_RGB4: return InternalFormat{Rgb, {4, 4, 4}};
    case GL_RGB5: return InternalFormat{Rgb, {5, 5, 5}};
    case GL_RGB565: return InternalFormat{Rgb, {5, 6, 5}};
    case 3:
    case GL_RGB:
    case GL_BGR:
    case GL_RGB8:
    case GL_RGB10:
    case GL_RGB12:
    case GL_RGB16:
    case GL_RGB16F:
    case GL_RGB32F:
    case GL_COMPRESSED_RGB:
    case GL_COMPRESSED_RGB_S3TC_DXT1_EXT: return InternalFormat{Rgb};
    case GL_RGBA2:
    case GL_RGBA4: return InternalFormat{Rgba, {4, 4, 4, 4}};
    case GL_RGB5_A1: return InternalFormat{Rgba, {5, 5, 5, 1}};
    case 4:
    case GL_RGBA:
    case GL_BGRA:
    case GL_RGBA8:
    case GL_RGB10_A2:
    case GL_RGBA12:
    case GL_RGBA16:
    case GL_RGBA16F:
    case GL_RGBA32F:
    case GL_COMPRESSED_RGBA:
    case GL_COMPRESSED_RGBA_S3TC_DXT1_EXT:
    case GL_COMPRESSED_RGBA_S3TC_DXT3_EXT:
    case GL_COMPRESSED_RGBA_S3TC_DXT5_EXT: return InternalFormat{Rgba};
    default: return std::nullopt;
    }
}

/// As OpenGL chooses it: the texture's own, or else the image's, which is its pixel format if it has none.
GLint internalFormatOf(const osg::Texture& texture, const osg::Image& image) {
    if (texture.getInternalFormatMode() == osg::Texture::USE_USER_DEFINED_FORMAT &&
        texture.getInternalFormat())
        return texture.getInternalFormat();
    return image.getInternalTextureFormat() ? image.getInternalTextureFormat()
                                            : static_cast<GLint>(image.getPixelFormat());
}

/// To the nearest of the values that so many bits hold.
double quantize(double value, int bits) {
    if (bits == 0)
        return value;
    const double steps = (1 << bits) - 1;
    return std::round(std::clamp(value, 0.0, 1.0) * steps) / steps;
}

double fromHalf(std::uint16_t bits) {
    const int exponent = (bits >> 10) & 0x1f, mantissa = bits & 0x3ff;
    const double magnitude = exponent == 0    ? std::ldexp(mantissa, -24)
                             : exponent == 31 ? (mantissa ? std::nan("") : HUGE_VAL)
                                              : std::ldexp(mantissa + 1024, exponent - 25);
    return bits & 0x8000 ? -magnitude : magnitude;
}

/// One component from 0 to 1, or beyond for floats. Signed integers reach -1 at their two lowest values.
template <class Component>
double normalize(const unsigned char* bytes) {
    Component value;
    std::memcpy(&value, bytes, sizeof value);
    if constexpr (std::is_floating_point_v<Component>)
        return value;
    else
        return std::max(-1.0, value / static_cast<double>(std::numeric_limits<Component>::max()));
}

struct ComponentType {
    std::size_t size;
    double (*read)(const unsigned char*);
};

std::optional<ComponentType> findType(GLenum dataType) {
    switch (dataType) {
    case GL_UNSIGNED_BYTE: return ComponentType{1, normalize<std::uint8_t>};
    case GL_BYTE: return ComponentType{1, normalize<std::int8_t>};
    case GL_UNSIGNED_SHORT: return ComponentType{2, normalize<std::uint16_t>};
    case GL_SHORT: return ComponentType{2, normalize<std::int16_t>};
    case GL_UNSIGNED_INT: return ComponentType{4, normalize<std::uint32_t>};
    case GL_INT: return ComponentType{4, normalize<std::int32_t>};
    case GL_FLOAT: return ComponentType{4, normalize<float>};
    case GL_HALF_FLOAT:
        return ComponentType{2, [](const unsigned char* bytes) {
                                 std::uint16_t bits;
                                 std::memcpy(&bits, bytes, sizeof bits);
                                 return fromHalf(bits);
                             }};
    default: return std::nullopt;
    }
}

/// Compressed and packed pixels, and layouts that OpenGL gives no colour, are not converted.
const osg::Image& getImage(const osg::Texture& texture) {
    const osg::Image* image = texture.getImage(0);
    if (!image || !image->valid() || !findLayout(image->getPixelFormat()) ||
        !findType(image->getDataType()) || !findInternalFormat(internalFormatOf(texture, *image)))
        throw InvalidTextureException();
    return *image;
}

std::vector<gui_objects::Color4b> readTexels(const osg::Texture& texture, const osg::Image& image,
                                             int numRows) {
    const Layout layout = *findLayout(image.getPixelFormat());
    const ComponentType type = *findType(image.getDataType());
    const InternalFormat format = *findInternalFormat(internalFormatOf(texture, image));
    const Sources kept = keptBy(format.channels);
    const std::size_t pixelSize = layout.numComponents * type.size;

    const auto valueOf = [](const auto& from, int source) {
        return source == Zero ? 0 : source == One ? 1 : from(source);
    };
    std::vector<gui_objects::Color4b> texels;
    texels.reserve(static_cast<std::size_t>(image.s()) * numRows);
    for (int row = 0; row < numRows; ++row) {
        // Rows may be padded, or be parts of longer ones.
        const unsigned char* pixel = image.data(0, row);
        for (int column = 0; column < image.s(); ++column, pixel += pixelSize) {
            std::array<double, 4> given{};
            for (std::size_t channel = 0; channel < given.size(); ++channel)
                given[channel] =
                    valueOf([&](int component) { return type.read(pixel + component * type.size); },
                            layout.sources[channel]);
            std::array<double, 4> rgba{};
            for (std::size_t channel = 0; channel < rgba.size(); ++channel)
                rgba[channel] = quantize(valueOf([&](int index) { return given.at(index); }, kept[channel]),
                                         format.bits[channel]);
            texels.push_back(gui_objects::asColor4b({rgba[0], rgba[1], rgba[2], rgba[3]}));
        }
    }
    return texels;
}

template <class CacheRecord, class Create>
auto getCached(osg::Texture& texture, Create create) {
    // A model's textures are shared by all the canvases that show it.
    static std::mutex mutex;
    const std::scoped_lock lock(mutex);

    auto record = findUserData<CacheRecord>(texture);
    if (!record) {
        const osg::Image& image = getImage(texture);
        record =
            new CacheRecord(create(image), findInternalFormat(internalFormatOf(texture, image))->channels);
        addUserData(texture, record);
    }
    return record;
}

} // namespace

TexelChannels convertTexture(PainterRenderer& renderer, osg::Texture& texture) {
    if (texture.getTextureTarget() == GL_TEXTURE_1D) {
        const auto record = getCached<ColormapUserData>(texture, [&](const osg::Image& image) {
            return PainterRenderer::createColormap(readTexels(texture, image, 1));
        });
        renderer.setColormap(record->get());
        return record->getChannels();
    }
    const auto record = getCached<TextureUserData>(texture, [&](const osg::Image& image) {
        return PainterRenderer::createTexture(readTexels(texture, image, image.t()), image.s(), image.t());
    });
    renderer.setTexture(record->get());
    return record->getChannels();
}

} // namespace kz::openscenegraph
