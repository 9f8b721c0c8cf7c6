#pragma once

#include "arrays/SoftwareClipping.h"

namespace kz::openscenegraph {

/// Draws a clipped copy in place of its geometry when that is marked for software clipping and reaches far
/// enough beyond the view. Each geometry needs its own.
class ClippingDrawCallback final : public osg::Drawable::DrawCallback {
public:
    /// Switches the geometry's display lists off. The caller installs the callback.
    explicit ClippingDrawCallback(osg::Geometry& geometry);

    void drawImplementation(osg::RenderInfo& renderInfo, const osg::Drawable* drawable) const override;

private:
    mutable ClippedCopy clipped_;
};

/// Gives each drawable of the geode a callback of its own. They must all be geometries.
void installClippingDrawCallbacks(osg::Geode& geode);

} // namespace kz::openscenegraph
