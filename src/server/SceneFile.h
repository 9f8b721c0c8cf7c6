#pragma once

#include <string>

namespace osg {
class Node;
}

namespace kz::openscenegraph {

/// Writes the scene in the format that the name's extension stands for, with any files that the format's
/// writer puts beside it. The file is replaced only by a whole scene (`services::writeWholeFile`); throws
/// `std::runtime_error` naming the reason when it was not.
void writeSceneFile(const osg::Node& root, const std::string& fileName);

} // namespace kz::openscenegraph
