#pragma once

#include <iosfwd>

namespace osg {
class Node;
}

namespace kz::openscenegraph {

/// Prints the matrices of every camera, matrix transform and projection below the node, nested in braces.
void dumpTransforms(osg::Node& root, std::ostream& out);

} // namespace kz::openscenegraph
