/*
 * Copies a texture's texels and checks their count, since `at` indexes them unchecked.
 */
#include "gui_objects/Texture.h"

#include <stdexcept>

namespace gui_objects::renderer {

Texture::Texture(std::span<const Color4b> texels, int width, int height)
    : texels_(texels.begin(), texels.end()), width_(width), height_(height) {
    // An empty `Colormap` has width 0 and throws here too.
    if (width < 1 || height < 1 || texels.size() != std::size_t(width) * height)
        throw std::invalid_argument("A texture's texels do not match its size");
}

} // namespace gui_objects::renderer
