#pragma once

#include <osg/Matrixd>

namespace kz::openscenegraph {

/// Tells a text how the traversal in progress maps its coordinates to the window.
class TransformProvider {
public:
    virtual ~TransformProvider() = default;

    /// From local coordinates to window pixels, and back.
    virtual const osg::Matrixd& getMatrix() const = 0;
    virtual const osg::Matrixd& getInverseMatrix() const = 0;
    /// False in a hit test, which works in the pixels of the canvas whatever the last frame's scale.
    virtual bool usesPixelScale() const = 0;
};

} // namespace kz::openscenegraph
