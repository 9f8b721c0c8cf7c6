#pragma once

namespace osg {
class Geometry;
}

namespace kz::openscenegraph {

/// Replaces the geometry's polygon with triangles, strips and fans that cover what its outline goes round an
/// odd number of times, and that face the way it does. An outline with a vertex that is not finite covers
/// nothing.
void tessellate(osg::Geometry& geometry);

} // namespace kz::openscenegraph
