#pragma once

namespace osg {
class StateSet;
class Viewport;
} // namespace osg

namespace kz::openscenegraph {

/// Draws the state set's points as hard-edged discs on the pixel grid, for passes that cannot blend and so
/// cannot smooth them. The size is a diameter in pixels.
void applyPointSpriteProgram(osg::StateSet& stateSet, float pointSize, const osg::Viewport& viewport);

/// Goes back to OpenGL's smooth points.
void removePointSpriteProgram(osg::StateSet& stateSet);

} // namespace kz::openscenegraph
