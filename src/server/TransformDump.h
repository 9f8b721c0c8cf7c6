#pragma once

#include <osg/NodeVisitor>

#include <iosfwd>

namespace kz::openscenegraph {

/// Prints the matrices of every camera, matrix transform and projection that it meets, nested in braces.
osg::ref_ptr<osg::NodeVisitor> makeTransformDumpVisitor(std::ostream& out);

} // namespace kz::openscenegraph
