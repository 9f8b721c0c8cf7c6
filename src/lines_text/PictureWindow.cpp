/*
 * Gathers the pixel scale, tile offset and flip of a visitor's frame into one mapping between
 * window and picture.
 */
#include "lines_text/PictureWindow.h"

#include "scene/VisitorRecords.h"

#include <cmath>

namespace kz::openscenegraph {

PictureWindow PictureWindow::of(const osg::NodeVisitor& visitor, double viewportHeight) {
    PictureWindow window;
    const osg::Vec2d scale = getPixelScale(visitor);
    for (const int axis : {0, 1})
        if (std::isfinite(scale[axis]) && scale[axis] > 0) // else no point would keep a place
            window.scale[axis] = scale[axis];
    if (const auto tile = findUserData<TileViewportUserData>(visitor))
        window.origin.set(tile->getTileViewport().x(), tile->getTileViewport().y());
    if (isFlipY(visitor)) {
        // For a tile at y 100 with height 50 the origin becomes 150, so window y 10 maps to 140.
        window.origin.y() += viewportHeight;
        window.up = -1;
    }
    return window;
}

} // namespace kz::openscenegraph
