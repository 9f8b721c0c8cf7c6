#pragma once

#include <bit>

namespace osg {
class Image;
}

namespace kz::openscenegraph {

/// The least power of two that is not below n; 0 for 0.
constexpr int nextPowerOfTwo(int n) {
    return n > 0 ? static_cast<int>(std::bit_ceil(static_cast<unsigned>(n))) : 0;
}

/// Packs the rows of a rectangle of the source into the start of the destination, which must have room.
void copyImageRegion(const osg::Image& source, int x, int y, int width, int rows, int bytesPerPixel,
                     osg::Image& destination);

} // namespace kz::openscenegraph
