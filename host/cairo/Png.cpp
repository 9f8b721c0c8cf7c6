#include "cairo/Png.h"

#include <cairo.h>

#include <memory>
#include <stdexcept>

namespace gui_objects {
namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

void check(cairo_status_t status, const char* verb, const std::string& path) {
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(std::string("Cannot ") + verb + ' ' + path + ": " +
                                 cairo_status_to_string(status));
}

/// Row y from the bottom, as 0xAARRGGBB words.
std::uint32_t* rowOf(const Surface& surface, int y) {
    const std::ptrdiff_t fromTop = cairo_image_surface_get_height(surface.get()) - 1 - y;
    return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface.get()) +
                                            fromTop * cairo_image_surface_get_stride(surface.get()));
}

} // namespace

void writePng(const Image& image, const std::string& path) {
    const Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.getWidth(), image.getHeight()),
                          cairo_surface_destroy);
    check(cairo_surface_status(surface.get()), "write", path);
    for (int y = 0; y < image.getHeight(); ++y) {
        std::uint32_t* row = rowOf(surface, y);
        for (int x = 0; x < image.getWidth(); ++x) {
            const Color4b color = image.at(x, y);
            row[x] = color.red << 16 | color.green << 8 | color.blue;
        }
    }
    cairo_surface_mark_dirty(surface.get());
    check(cairo_surface_write_to_png(surface.get(), path.c_str()), "write", path);
}

Image readPng(const std::string& path) {
    const Surface surface(cairo_image_surface_create_from_png(path.c_str()), cairo_surface_destroy);
    check(cairo_surface_status(surface.get()), "read", path);
    Image image(cairo_image_surface_get_width(surface.get()), cairo_image_surface_get_height(surface.get()));
    for (int y = 0; y < image.getHeight(); ++y) {
        const std::uint32_t* row = rowOf(surface, y);
        for (int x = 0; x < image.getWidth(); ++x)
            image.at(x, y) = {std::uint8_t(row[x] >> 16), std::uint8_t(row[x] >> 8), std::uint8_t(row[x])};
    }
    return image;
}

} // namespace gui_objects
