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

/// Where each of red, green, blue and alpha comes from: the index of a component of the pixel, or a constant.
enum Source : int { Zero = -1, One = -2 };
struct Layout {
    int numComponents;
    std::array<int, 4> sources;
};

/// Each as OpenGL's fixed functions take it into RGBA: a colour without alpha is opaque, and an alpha image
/// leaves the colour that it modulates as it is.
std::optional<Layout> findLayout(GLenum pixelFormat) {
    switch (pixelFormat) {
    case GL_RGBA: return Layout{4, {0, 1, 2, 3}};
    case GL_RGB: return Layout{3, {0, 1, 2, One}};
    case GL_BGRA: return Layout{4, {2, 1, 0, 3}};
    case GL_BGR: return Layout{3, {2, 1, 0, One}};
    case GL_LUMINANCE: return Layout{1, {0, 0, 0, One}};
    case GL_LUMINANCE_ALPHA: return Layout{2, {0, 0, 0, 1}};
    case GL_ALPHA: return Layout{1, {One, One, One, 0}};
    case GL_INTENSITY: return Layout{1, {0, 0, 0, 0}};
    case GL_RED: return Layout{1, {0, Zero, Zero, One}};
    case GL_RG: return Layout{2, {0, 1, Zero, One}};
    default: return std::nullopt;
    }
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
    if (!image || !image->valid() || !findLayout(image->getPixelFormat()) || !findType(image->getDataType()))
        throw InvalidTextureException();
    return *image;
}

std::vector<gui_objects::Color4b> readTexels(const osg::Image& image, int numRows) {
    const Layout layout = *findLayout(image.getPixelFormat());
    const ComponentType type = *findType(image.getDataType());
    const std::size_t pixelSize = layout.numComponents * type.size;

    std::vector<gui_objects::Color4b> texels;
    texels.reserve(static_cast<std::size_t>(image.s()) * numRows);
    for (int row = 0; row < numRows; ++row) {
        // Rows may be padded, or be parts of longer ones.
        const unsigned char* pixel = image.data(0, row);
        for (int column = 0; column < image.s(); ++column, pixel += pixelSize) {
            std::array<double, 4> rgba{};
            for (std::size_t channel = 0; channel < rgba.size(); ++channel) {
                const int source = layout.sources[channel];
                rgba[channel] = source == Zero  ? 0
                                : source == One ? 1
                                                : type.read(pixel + source * type.size);
            }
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
        record = new CacheRecord(create(getImage(texture)));
        addUserData(texture, record);
    }
    return record->get();
}

} // namespace

void convertTexture(PainterRenderer& renderer, osg::Texture& texture) {
    if (texture.getTextureTarget() == GL_TEXTURE_1D)
        renderer.setColormap(getCached<ColormapUserData>(texture, [](const osg::Image& image) {
            return PainterRenderer::createColormap(readTexels(image, 1));
        }));
    else
        renderer.setTexture(getCached<TextureUserData>(texture, [](const osg::Image& image) {
            return PainterRenderer::createTexture(readTexels(image, image.t()), image.s(), image.t());
        }));
}

} // namespace kz::openscenegraph
