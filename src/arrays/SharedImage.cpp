/*
 * Presents a host array of RGBA bytes as an image without copying it: host_ holds the array while
 * the image points into its data.
 */
#include "arrays/SharedImage.h"

#include "arrays/Conversions.h"
#include "arrays/SharedArrays.h"

namespace kz::openscenegraph {

SharedImage::SharedImage(const vyArray* array) {
    constexpr std::size_t channels = 4;
    checkHostArray(array, vyUINT8_CLASS);
    const std::span<const std::size_t> size = vyGetDimensions(array);
    if (size.size() > 3 || size[0] != channels || vyGetNumberOfElements(array) == 0)
        throw gui_objects::InvalidArrayShapeException();

    host_ = holdHostArray(array);
    // A 4 x 256 array becomes 256 pixels by 1. NO_DELETE leaves the memory to host_.
    setImage(checkedIntCast(size[1]), size.size() == 3 ? checkedIntCast(size[2]) : 1, 1, GL_RGBA, GL_RGBA,
             GL_UNSIGNED_BYTE, static_cast<unsigned char*>(vyGetData(host_.get())), NO_DELETE);
}

} // namespace kz::openscenegraph
