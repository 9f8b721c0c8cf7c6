/*
 * Copies a rectangle of pixels row by row, leaving no gap between the rows it writes.
 */
#include "arrays/Images.h"

#include <osg/Image>

#include <algorithm>

namespace kz::openscenegraph {

void copyImageRegion(const osg::Image& source, int x, int y, int width, int rows, int bytesPerPixel,
                     osg::Image& destination) {
    // The wide type keeps offsets into large images from overflowing int.
    const std::ptrdiff_t pixel = bytesPerPixel;
    unsigned char* out = destination.data();
    for (std::ptrdiff_t row = y; row < y + rows; ++row)
        out = std::copy_n(source.data() + (row * source.s() + x) * pixel, width * pixel, out);
}

} // namespace kz::openscenegraph
