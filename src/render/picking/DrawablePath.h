#pragma once

#include "render/picking/StrokePixels.h"
#include "scene/Layers.h"

#include <osg/Drawable>

namespace kz::openscenegraph {

/// A drawable in one of the places where it is drawn. It borrows from the traversal that stands there.
struct DrawablePath {
    const osg::NodePath& nodes; ///< from the camera down to the geode
    const osg::Drawable& drawable;

    /// The innermost state set that passes the test, starting with the drawable's own; null without one.
    const osg::StateSet* findStateSet(const auto& test) const {
        const osg::StateSet* stateSet = drawable.getStateSet();
        for (auto node = nodes.rbegin(); !(stateSet && test(*stateSet)); ++node) {
            if (node == nodes.rend())
                return nullptr;
            stateSet = (*node)->getStateSet();
        }
        return stateSet;
    }

    bool isEnabled(GLenum mode) const;
    PainterLayer getNodeLayer() const;
    /// How its lines and points are drawn on the canvas.
    StrokeStyle getStrokeStyle() const;
    /// The product of the transforms among the nodes from index `first` to just before `last`.
    osg::Matrixd getTransform(std::size_t first, std::size_t last) const;
};

} // namespace kz::openscenegraph
