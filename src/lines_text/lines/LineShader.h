#pragma once

namespace osg {
class StateSet;
}
namespace osgUtil {
class CullVisitor;
}

/// The program that moves each vertex of a line to the centre of its pixel, so that a thin line covers whole
/// pixels under multisampling too.
namespace kz::openscenegraph {

/// Sets the program, and its uniforms for the camera being culled. Writes only what has changed.
void applyLineShader(osg::StateSet& stateSet, osgUtil::CullVisitor& visitor);
void removeLineShader(osg::StateSet& stateSet);

} // namespace kz::openscenegraph
