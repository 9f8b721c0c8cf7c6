#pragma once

#include <osg/ref_ptr>

namespace osg {
class Geometry;
class Node;
} // namespace osg

/// For the parts of OpenSceneGraph that take every object for one of its own classes.
namespace kz::openscenegraph {

/// Replaces the geometry's shared arrays and views with stock copies, bound as they were. The tessellator
/// needs that.
void useStockArrays(osg::Geometry& geometry);

/// A copy of the subtree that any file writer can take. It holds stock classes only, and no callbacks or
/// records. The original is not changed.
osg::ref_ptr<osg::Node> makeStockCopy(const osg::Node& node);

} // namespace kz::openscenegraph
