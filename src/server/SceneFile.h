#pragma once

#include <string>

namespace osg {
class Node;
}

namespace kz::openscenegraph {

/// Writes the scene in the format that the name's extension stands for. False when that was not done.
bool writeSceneFile(const osg::Node& root, const std::string& fileName);

} // namespace kz::openscenegraph
