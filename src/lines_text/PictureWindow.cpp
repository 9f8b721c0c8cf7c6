#include "lines_text/PictureWindow.h"

#include "scene/VisitorRecords.h"

namespace kz::openscenegraph {

PictureWindow PictureWindow::of(const osg::NodeVisitor& visitor, double viewportHeight) {
    PictureWindow window;
    if (const auto tile = findUserData<TileViewportUserData>(visitor))
        window.origin.set(tile->getTileViewport().x(), tile->getTileViewport().y());
    if (isFlipY(visitor)) {
        window.origin.y() += viewportHeight;
        window.up = -1;
    }
    return window;
}

} // namespace kz::openscenegraph
