#pragma once

#include <string>

namespace osg {
class Node;
}
namespace kz {
class SceneServerImpl;
}

namespace kz::openscenegraph {

/// Writes, as plain text, the peers of each client, the scene tree, and the peers that are not in the tree.
/// The file is replaced only by a whole report (`services::writeWholeFile`); throws `std::runtime_error`
/// naming the reason when it was not.
void writeStatsReport(SceneServerImpl& server, osg::Node& root, const std::string& fileName);

} // namespace kz::openscenegraph
