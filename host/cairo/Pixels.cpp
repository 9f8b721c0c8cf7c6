/*
 * Copies pixels between `Image`, which counts rows from the bottom, and cairo's image surfaces,
 * which start at the top. Both directions find their rows through `getRow`. Cairo has to finish
 * its drawing before its memory is read, and to be told after the memory is written.
 */
#include "cairo/Pixels.h"

namespace gui_objects {

namespace {

// Cairo's ARGB32 holds colours already multiplied by alpha: 200 at alpha 128 becomes (25600 + 127)
// / 255 = 100.
Color4b premultiplied(Color4b color) {
    const auto scale = [&](int part) { return static_cast<std::uint8_t>((part * color.alpha + 127) / 255); };
    return {scale(color.red), scale(color.green), scale(color.blue), color.alpha};
}

} // namespace

std::uint32_t* getRow(cairo_surface_t* surface, int y) {
    // In a surface of height 4, y = 0 is row 3 from the top. The wide type keeps the product with
    // the stride, which is in bytes, from overflowing an `int`.
    const std::ptrdiff_t fromTop = cairo_image_surface_get_height(surface) - 1 - y;
    return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface) +
                                            fromTop * cairo_image_surface_get_stride(surface));
}

Image toImage(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    Image image(cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface));
    for (int y = 0; y < image.getHeight(); ++y) {
        const std::uint32_t* row = getRow(surface, y);
        for (int x = 0; x < image.getWidth(); ++x)
            image.at(x, y) = unpack(row[x]);
    }
    return image;
}

CairoSurface toSurface(const Image& image, cairo_format_t format) {
    CairoSurface surface(cairo_image_surface_create(format, image.getWidth(), image.getHeight()),
                         cairo_surface_destroy);
    // A failed surface has no pixels to write to.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return surface;
    for (int y = 0; y < image.getHeight(); ++y) {
        std::uint32_t* row = getRow(surface.get(), y);
        for (int x = 0; x < image.getWidth(); ++x)
            row[x] = pack(format == CAIRO_FORMAT_ARGB32 ? premultiplied(image.at(x, y)) : image.at(x, y));
    }
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

} // namespace gui_objects
