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
/// False when the file could not be opened or written.
bool writeStatsReport(SceneServerImpl& server, osg::Node& root, const std::string& fileName);

} // namespace kz::openscenegraph
