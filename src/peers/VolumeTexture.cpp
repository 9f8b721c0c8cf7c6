#include "peers/VolumeTexture.h"

#include "arrays/Conversions.h"
#include "gui_objects/ArrayErrors.h"
#include "scene/ScopeExit.h"
#include "services/Reports.h"
#include "vy/Typed.h"

#include <osg/GLExtensions>
#include <osg/State>

#include <algorithm>
#include <new>

namespace kz::openscenegraph {
namespace {

using Colors = std::array<osg::Vec4ub, 256>;
using Size = VolumeTexture::Size;

using InvalidVolumeDataClassException =
    fl::except::Exception<fl::except::Key<"KORVAX:kz", "InvalidVolumeDataClass">,
                          gui_objects::InvalidArrayException>;
using InvalidVolumeDataShapeException =
    fl::except::Exception<fl::except::Key<"KORVAX:kz", "InvalidVolumeDataShape">,
                          gui_objects::InvalidArrayException>;

/// A red haze that fades in over the lowest values, and glows white over the highest.
Colors makeDefaultTransferFunction() {
    constexpr int fadeEnd = 50, glowStart = 150, glowLength = 100, hazeAlpha = 9;
    Colors colors;
    for (int value = 0; value < 256; ++value) {
        const int glow = std::clamp(255 * (value - glowStart) / glowLength, 0, 255);
        colors[value].set(255, glow, glow, value <= fadeEnd ? value / 4 : hazeAlpha + glow / 2);
    }
    return colors;
}

Colors readTransferFunction(const vyArray* array) {
    Colors colors;
    const bool valid = array && vyGetClassID(array) == vyUINT8_CLASS && vy::hasRows(array, 4) &&
                       vyGetN(array) == colors.size();
    if (!(valid && copyColorsToVec4ub(colors.data(), array, colors.size(), 0))) {
        vyWarningMsgId({"KORVAX:kz", "InvalidTransferFunction"});
        colors = makeDefaultTransferFunction();
    }
    for (osg::Vec4ub& color : colors)
        for (int channel = 0; channel < 3; ++channel)
            color[channel] = static_cast<std::uint8_t>((color[channel] * color.a() + 127) / 255);
    return colors;
}

} // namespace

class VolumeTexture::Builder final : public osg::Texture3D::SubloadCallback {
public:
    void load(const osg::Texture3D& base, osg::State& state) const override {
        const auto& texture = static_cast<const VolumeTexture&>(base);
        const Size& size = texture.dataSize_;
        texture.loaded_[state.getContextID()] =
            std::ranges::min(size) > 0 &&
            upload(texture, size, *osg::GLExtensions::Get(state.getContextID(), true));
        texture.setTextureSize(size[0], size[1], size[2]);
        texture.setNumMipmapLevels(1);
    }
    void subload(const osg::Texture3D&, osg::State&) const override {}

private:
    /// False when memory ran out.
    static bool upload(const VolumeTexture& texture, const Size& size, const osg::GLExtensions& gl) {
        glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
        const ScopeExit restore([] { glPopClientAttrib(); });
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_IMAGE_HEIGHT, 0);

        gl.glTexImage3D(GL_TEXTURE_3D, 0, GL_RGBA8, size[0], size[1], size[2], 0, GL_RGBA, GL_UNSIGNED_BYTE,
                        nullptr);
        GLint width = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_3D, 0, GL_TEXTURE_WIDTH, &width);
        if (width != size[0])
            return false;
        const auto* value = static_cast<const std::uint8_t*>(vyGetData(texture.data_.get()));
        std::unique_ptr<osg::Vec4ub[]> layer(new (std::nothrow) osg::Vec4ub[std::size_t(size[0]) * size[1]]);
        if (!layer)
            return false;
        for (int z = 0; z < size[2]; ++z) {
            std::generate_n(layer.get(), std::size_t(size[0]) * size[1],
                            [&] { return texture.colors_[*value++]; });
            gl.glTexSubImage3D(GL_TEXTURE_3D, 0, 0, 0, z, size[0], size[1], 1, GL_RGBA, GL_UNSIGNED_BYTE,
                               layer.get());
        }
        return true;
    }
};

void checkVolumeData(const vyArray* data) {
    if (!data)
        throw gui_objects::NullArrayException();
    if (vyGetClassID(data) != vyUINT8_CLASS)
        throw InvalidVolumeDataClassException();
    if (vyGetNumberOfDimensions(data) != 3 || std::ranges::max(vyGetDimensions(data)) > maxVolumeSize)
        throw InvalidVolumeDataShapeException();
}

VolumeTexture::VolumeTexture(const vyArray* data, const vyArray* transferFunction)
    : data_(holdHostArray(data)), colors_(readTransferFunction(transferFunction)) {
    const std::span<const std::size_t> size = vyGetDimensions(data);
    std::ranges::transform(size, dataSize_.begin(), [](std::size_t n) { return static_cast<int>(n); });

    setFilter(MIN_FILTER, LINEAR);
    setFilter(MAG_FILTER, LINEAR);
    // The slices end at the box, so the edge texels must not fade into a border.
    for (const WrapParameter axis : {WRAP_S, WRAP_T, WRAP_R})
        setWrap(axis, CLAMP_TO_EDGE);
    setInternalFormat(GL_RGBA8);
    setResizeNonPowerOfTwoHint(false);
    setSubloadCallback(new Builder);
}

} // namespace kz::openscenegraph
