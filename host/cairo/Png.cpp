/*
 * Saves and loads pictures as PNG by way of a cairo surface, with failures thrown as messages that
 * name the path. Writing encodes into a string first, so an encoding error is thrown before the
 * file is touched.
 */
#include "cairo/Png.h"

#include "cairo/CairoContext.h"
#include "services/WholeFile.h"

#include <stdexcept>

namespace gui_objects {
namespace {

void check(cairo_status_t status, const char* verb, const std::string& path) {
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(std::string("Cannot ") + verb + ' ' + path + ": " +
                                 cairo_status_to_string(status));
}

} // namespace

void writePng(const Image& image, const std::string& path) {
    const CairoSurface surface = toSurface(image, CAIRO_FORMAT_RGB24);
    std::string bytes;
    // This also reports a surface that `toSurface` failed to create, since cairo returns the
    // surface's own error.
    check(cairo_surface_write_to_png_stream(surface.get(), appendToString, &bytes), "write", path);
    services::writeWholeFile(path, bytes);
}

Image readPng(const std::string& path) {
    const CairoSurface surface(cairo_image_surface_create_from_png(path.c_str()), cairo_surface_destroy);
    // Cairo returns a surface even when reading fails, so the status must be checked before the
    // pixels are used.
    check(cairo_surface_status(surface.get()), "read", path);
    return toImage(surface.get());
}

} // namespace gui_objects
