/*
 * Bakes a volume's bytes into a 3-D RGBA image by looking each value up in a table of 256 colours.
 * Data must pass checkVolumeData first, since makeVolumeImage reads three dimensions and bytes
 * without testing for either. The colours go in as the table gives them, not multiplied by their
 * alpha.
 */
#include "peers/VolumeImage.h"

#include "arrays/Conversions.h"
#include "gui_objects/ArrayErrors.h"
#include "services/Reports.h"
#include "vy/Typed.h"

#include <array>
#include <bit>

namespace kz::openscenegraph {
namespace {

constexpr std::size_t maxSize = 1024;

using InvalidVolumeDataClassException =
    fl::except::Exception<fl::except::Key<"KORVAX:kz", "InvalidVolumeDataClass">,
                          gui_objects::InvalidArrayException>;
using InvalidVolumeDataShapeException =
    fl::except::Exception<fl::except::Key<"KORVAX:kz", "InvalidVolumeDataShape">,
                          gui_objects::InvalidArrayException>;

using TransferFunction = std::array<osg::Vec4ub, 256>;

/// A red haze that fades in over the lowest values, and glows white over the highest.
TransferFunction makeDefaultTransferFunction() {
    // The value 200 gives a glow of 255 * 50 / 100 = 127 and an alpha of 9 + 63 = 72. From 250 up
    // the glow is held at 255 and the alpha at 136.
    constexpr int fadeEnd = 50, glowStart = 150, glowLength = 100, hazeAlpha = 9;
    TransferFunction colors;
    for (int value = 0; value < 256; ++value) {
        const int glow = std::clamp(255 * (value - glowStart) / glowLength, 0, 255);
        colors[value].set(255, glow, glow, value <= fadeEnd ? value / 4 : hazeAlpha + glow / 2);
    }
    return colors;
}

TransferFunction readTransferFunction(const vyArray* array) {
    TransferFunction colors;
    const bool valid = array && vyGetClassID(array) == vyUINT8_CLASS && vy::hasRows(array, 4) &&
                       vyGetN(array) == colors.size();
    if (valid && copyColorsToVec4ub(colors.data(), array, colors.size(), 0))
        return colors;
    vyWarningMsgId({"KORVAX:kz", "InvalidTransferFunction"});
    return makeDefaultTransferFunction();
}

// 100 becomes 128, while 1024 stays, being a power of two itself. Zero becomes 1, so even empty
// data gives an image, of clear texels.
int clampedPowerOfTwo(std::size_t size) {
    return checkedIntCast(std::min(std::bit_ceil(size), maxSize));
}

} // namespace

void checkVolumeData(const vyArray* data) {
    if (!data)
        throw gui_objects::NullArrayException();
    if (vyGetClassID(data) != vyUINT8_CLASS)
        throw InvalidVolumeDataClassException();
    if (vyGetNumberOfDimensions(data) != 3 || std::ranges::max(vyGetDimensions(data)) > maxSize)
        throw InvalidVolumeDataShapeException();
}

osg::ref_ptr<osg::Image> makeVolumeImage(const vyArray* data, const vyArray* transferFunction) {
    const TransferFunction colors = readTransferFunction(transferFunction);
    const std::span<const std::size_t> size = vyGetDimensions(data);

    osg::ref_ptr image = new osg::Image;
    const int width = clampedPowerOfTwo(size[0]), height = clampedPowerOfTwo(size[1]),
              depth = clampedPowerOfTwo(size[2]);
    // Allocated here, since the image's own arithmetic overflows at the largest size.
    auto* bytes = new unsigned char[sizeof(osg::Vec4ub) * width * height * depth]();
    // The image takes over the bytes and frees them with delete[], which matches the new[] above.
    // That allocation zeroes them, which is what makes the padding clear.
    image->setImage(width, height, depth, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, bytes,
                    osg::Image::USE_NEW_DELETE, 1);

    const std::uint8_t* value = vy::elements<std::uint8_t>(data).data();
    for (std::size_t z = 0; z < size[2]; ++z) {
        for (std::size_t y = 0; y < size[1]; ++y) {
            auto* row = reinterpret_cast<osg::Vec4ub*>(bytes) + (z * height + y) * width;
            // Fills only the first size[0] texels of a row that is `width` long. `value` runs on
            // from row to row, because the data has no padding.
            std::generate_n(row, size[0], [&] { return colors[*value++]; });
        }
    }
    return image;
}

} // namespace kz::openscenegraph
