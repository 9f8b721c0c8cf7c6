/*
 * Converts between the host's logical pixels and the platform's device pixels, and tests points
 * against clip planes. Unless convertsPixels agrees, the rectangle passes through unchanged and
 * the state supplies the pixels per point.
 */
#include "arrays/ScreenSpace.h"

#include "graphics/Pixel.h"
#include "graphics/UpdateState.h"

#include <algorithm>
#include <atomic>

namespace kz::openscenegraph {
namespace {

// One switch for the whole process, atomic so that one thread can set it while another draws.
std::atomic<bool> pixelConversionEnabled = true;

bool convertsPixels() {
    return pixelConversionEnabled && Pixel::getPlatformPixelUnits() == PixelUnits::Device;
}

} // namespace

void setPixelConversionEnabled(bool on) {
    pixelConversionEnabled = on;
}

gui_objects::Rectangle2d convertViewportRectangle(const gui_objects::Rectangle2d& rectangle, int resolution) {
    if (!convertsPixels())
        return rectangle;
    return convertPositionWithPixelOrigin(Pixel(resolution), PixelUnits::Logical, PixelUnits::Device,
                                          rectangle);
}

double computePixelsPerPoint(const UpdateState& state, int resolution) {
    if (!convertsPixels())
        return state.getPixelsPerPoint();
    const Pixel pixel(state.getScreenResolution());
    if (resolution == state.getScreenResolution())
        return pixel.getPixelsPerPoint();
    // The client's resolution divides, so a higher one gives fewer pixels per point.
    return pixel.getPixelsPerInch() / resolution * pixel.getDevicePixelsPerPoint();
}

bool passesClipPlanes(const osg::Vec3d& point, const osg::Vec4Array* planes) {
    return !planes || std::ranges::none_of(planes->asVector(), [&](const osg::Vec4f& plane) {
        // Plane (1, 0, 0, -2) rejects x = 1, as 1 - 2 is below 0, and keeps x = 2.
        return plane.x() * point.x() + plane.y() * point.y() + plane.z() * point.z() + plane.w() < 0;
    });
}

} // namespace kz::openscenegraph
