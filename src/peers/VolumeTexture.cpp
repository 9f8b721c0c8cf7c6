/*
 * Turns volume data into a 3-D texture separately for each OpenGL context. The constructor only
 * holds the data and prepares the colour table; fit then finds, once for a context, the largest
 * size that it accepts, and Builder::load uploads at that size when OSG first applies the texture
 * there. Reduction supplies the texels one layer at a time, so the whole block never exists in
 * main memory. The outcome for each context is kept in `fits_`, where the drawing code finds
 * whether there is anything to draw.
 */
#include "peers/VolumeTexture.h"

#include "arrays/Conversions.h"
#include "gui_objects/ArrayErrors.h"
#include "scene/ScopeExit.h"
#include "services/Reports.h"
#include "vy/Typed.h"

#include <osg/GLExtensions>
#include <osg/State>

#include <algorithm>
#include <bit>
#include <cmath>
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
    // At 250 and above the glow is held at 255, which makes the alpha 9 + 127 = 136; below 150 it
    // is held at 0.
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
    // Adding 127 before dividing rounds to nearest: a channel of 200 at alpha 128 becomes 25727 /
    // 255 = 100. Alpha itself is left alone, since it is the factor for the other three.
    for (osg::Vec4ub& color : colors)
        for (int channel = 0; channel < 3; ++channel)
            color[channel] = static_cast<std::uint8_t>((color[channel] * color.a() + 127) / 255);
    return colors;
}

/// Asks without taking any memory.
bool holds(const osg::GLExtensions& gl, const Size& size) {
    gl.glTexImage3D(GL_PROXY_TEXTURE_3D, 0, GL_RGBA8, size[0], size[1], size[2], 0, GL_RGBA, GL_UNSIGNED_BYTE,
                    nullptr);
    GLint width = 0;
    // A proxy that cannot take the size reports a width of zero.
    glGetTexLevelParameteriv(GL_PROXY_TEXTURE_3D, 0, GL_TEXTURE_WIDTH, &width);
    return width > 0;
}

// Sides are cut down, never up. Without support for any size, 1000 at factor 1 becomes 512; a
// factor of 0 gives the smallest texture, one texel each way.
Size scale(const Size& size, double factor, const osg::GLExtensions& gl) {
    const bool anySize = gl.isNonPowerOfTwoTextureSupported(GL_LINEAR);
    Size scaled;
    for (int axis = 0; axis < 3; ++axis) {
        const int texels = std::clamp(static_cast<int>(size[axis] * factor), 1, gl.maxTexture3DSize);
        scaled[axis] = anySize ? texels : static_cast<int>(std::bit_floor(static_cast<unsigned>(texels)));
    }
    return scaled;
}

/// All zeros when the context holds no texture at all.
Size findLargestHeld(const Size& size, const osg::GLExtensions& gl) {
    if (!gl.isTexture3DSupported || gl.maxTexture3DSize < 1 || std::ranges::min(size) == 0)
        return {};
    // Even at factor 1 a side longer than the context's limit is shortened, so "whole" may be less
    // than the data.
    if (const Size whole = scale(size, 1, gl); holds(gl, whole))
        return whole;
    if (!holds(gl, scale(size, 0, gl)))
        return {};
    constexpr int steps = 16; // to a sixty-thousandth of each side
    // `held` is a factor known to fit and `refused` one known not to; the two tests above
    // establish both ends. Each step halves the gap, starting at 0.5, and the size returned is one
    // that the context has accepted.
    double held = 0, refused = 1;
    for (int step = 0; step < steps; ++step) {
        const double factor = (held + refused) / 2;
        (holds(gl, scale(size, factor, gl)) ? held : refused) = factor;
    }
    return scale(size, held, gl);
}

/// How many of the values of one direction each texel covers, in order: one each, or more where there are
/// fewer texels.
std::vector<int> share(int values, int texels) {
    std::vector<int> counts(texels);
    // Five values over two texels go 0, 0, 0, 1, 1, which gives counts of 3 and 2. With no more
    // texels than values, as scale ensures, no count is zero and the means can divide by them.
    for (int value = 0; value < values; ++value)
        ++counts[static_cast<int>(std::int64_t{value} * texels / values)];
    return counts;
}

/// Each texel is the mean of the colours of the values that it covers. Made a row of texels at a time, whose
/// sums stay in the cache.
class Reduction {
public:
    // Keeps the values and the colours by address, so both must outlive this object.
    Reduction(const std::uint8_t* values, const Size& from, const Size& to, const Colors& colors)
        : values_(values),
          from_(from),
          to_(to),
          colors_(colors),
          x_(share(from[0], to[0])),
          y_(share(from[1], to[1])),
          z_(share(from[2], to[2])),
          sums_(to[0]),
          layer_(std::size_t(to[0]) * to[1]) {}

    /// The layers come in order, each once.
    const osg::Vec4ub* makeLayer(int z) {
        osg::Vec4ub* texel = layer_.data();
        // `firstY` is the first data row under the current texel row; it moves on by that row's
        // count as y advances.
        for (int y = 0, firstY = 0; y < to_[1]; firstY += y_[y++]) {
            std::ranges::fill(sums_, Sum{});
            for (int valueZ = firstZ_; valueZ < firstZ_ + z_[z]; ++valueZ)
                for (int valueY = firstY; valueY < firstY + y_[y]; ++valueY)
                    addRow(values_ + (std::size_t(valueZ) * from_[1] + valueY) * from_[0]);
            // Divides by the rows summed, and the rounding below by the values across. A texel
            // over 2 x 2 x 2 values takes 1/4 and then 1/2, which makes the mean of eight.
            const double perRow = 1.0 / (double(y_[y]) * z_[z]);
            for (int x = 0; x < to_[0]; ++x, ++texel)
                for (int channel = 0; channel < 4; ++channel)
                    (*texel)[channel] =
                        static_cast<std::uint8_t>(std::lround(sums_[x][channel] * perRow / x_[x]));
        }
        // The next call starts where this one ended, which is why layers cannot be skipped or
        // repeated. It also overwrites the memory that the returned pointer shows.
        firstZ_ += z_[z];
        return layer_.data();
    }

private:
    using Sum = std::array<std::uint64_t, 4>;

    // Looks the colours up before adding them, so a texel is a mean of colours and not the colour
    // of a mean value. The counts in `x_` add up to the row's length, which keeps `row` inside it.
    void addRow(const std::uint8_t* row) {
        for (int x = 0; x < to_[0]; ++x) {
            Sum run{};
            for (const std::uint8_t* end = row + x_[x]; row < end; ++row)
                for (int channel = 0; channel < 4; ++channel)
                    run[channel] += colors_[*row][channel];
            for (int channel = 0; channel < 4; ++channel)
                sums_[x][channel] += run[channel];
        }
    }

    const std::uint8_t* values_;
    Size from_, to_;
    const Colors& colors_;
    std::vector<int> x_, y_, z_;
    // 64 bits wide because a single texel may cover 1024 values each way, and 2^30 values of 255
    // do not fit in 32.
    std::vector<Sum> sums_; ///< of one row of texels
    std::vector<osg::Vec4ub> layer_;
    int firstZ_ = 0;
};

} // namespace

class VolumeTexture::Builder final : public osg::Texture3D::SubloadCallback {
public:
    void load(const osg::Texture3D& base, osg::State& state) const override {
        const auto& texture = static_cast<const VolumeTexture&>(base);
        const Size& size = texture.fit(state);
        // An all-zero size skips the upload and leaves the context marked as not loaded.
        texture.fits_[state.getContextID()].loaded =
            std::ranges::min(size) > 0 &&
            upload(texture, size, *osg::GLExtensions::Get(state.getContextID(), true));
        // OSG records the texture object's size from these after the callback returns, as it has
        // no image to take them from.
        texture.setTextureSize(size[0], size[1], size[2]);
        texture.setNumMipmapLevels(1);
    }
    // The data and colours do not change after construction, so later applications have nothing to
    // send.
    void subload(const osg::Texture3D&, osg::State&) const override {}

private:
    /// False when memory ran out.
    static bool upload(const VolumeTexture& texture, const Size& size, const osg::GLExtensions& gl) {
        glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
        const ScopeExit restore([] { glPopClientAttrib(); });
        // Layers are packed without gaps, so row and image lengths left over from other uploads
        // would make OpenGL read the wrong memory.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_IMAGE_HEIGHT, 0);

        gl.glTexImage3D(GL_TEXTURE_3D, 0, GL_RGBA8, size[0], size[1], size[2], 0, GL_RGBA, GL_UNSIGNED_BYTE,
                        nullptr);
        GLint width = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_3D, 0, GL_TEXTURE_WIDTH, &width);
        // The proxy's consent reserves nothing, so the real allocation can still fail and is
        // checked again.
        if (width != size[0])
            return false;
        // Reduction allocates its working rows and layer. Running out there counts as a failed
        // load, so that the exception does not escape into OSG's drawing.
        try {
            Reduction reduction(static_cast<const std::uint8_t*>(vyGetData(texture.data_.get())),
                                texture.dataSize_, size, texture.colors_);
            // OpenGL has copied the layer by the time the call returns, so the next one can reuse
            // its memory.
            for (int z = 0; z < size[2]; ++z)
                gl.glTexSubImage3D(GL_TEXTURE_3D, 0, 0, 0, z, size[0], size[1], 1, GL_RGBA, GL_UNSIGNED_BYTE,
                                   reduction.makeLayer(z));
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }
};

void checkVolumeData(const vyArray* data) {
    if (!data)
        throw gui_objects::NullArrayException();
    // Null has to be ruled out first, since the type and dimensions are read from the array. An
    // empty dimension passes.
    if (vyGetClassID(data) != vyUINT8_CLASS)
        throw InvalidVolumeDataClassException();
    if (vyGetNumberOfDimensions(data) != 3 || std::ranges::max(vyGetDimensions(data)) > maxVolumeSize)
        throw InvalidVolumeDataShapeException();
}

VolumeTexture::VolumeTexture(const vyArray* data, const vyArray* transferFunction)
    : data_(holdHostArray(data)), colors_(readTransferFunction(transferFunction)) {
    // `dataSize_` has room for three sizes, and the limit of 1024 keeps the casts to int exact.
    const std::span<const std::size_t> size = vyGetDimensions(data);
    std::ranges::transform(size, dataSize_.begin(), [](std::size_t n) { return static_cast<int>(n); });

    // Only level 0 is uploaded, so a mipmap filter would leave the texture incomplete.
    setFilter(MIN_FILTER, LINEAR);
    setFilter(MAG_FILTER, LINEAR);
    // The slices end at the box, so the edge texels must not fade into a border.
    for (const WrapParameter axis : {WRAP_S, WRAP_T, WRAP_R})
        setWrap(axis, CLAMP_TO_EDGE);
    setInternalFormat(GL_RGBA8);
    // The size has already been fitted to the context, and OSG must not alter it again.
    setResizeNonPowerOfTwoHint(false);
    setSubloadCallback(new Builder);
}

const Size& VolumeTexture::fit(const osg::State& state) const {
    Fit& fit = fits_[state.getContextID()];
    if (!fit.decided)
        fit.size = findLargestHeld(dataSize_, *osg::GLExtensions::Get(state.getContextID(), true));
    // Set even when the size is all zeros, so a context that refused everything is not probed
    // again at each call.
    fit.decided = true;
    return fit.size;
}

} // namespace kz::openscenegraph
