/*
 * Gets the scene node out of a host object by ombix's part look-up.
 */
#include "scene/PeerNodes.h"

#include "graphics/SceneNode.h"

namespace kz::openscenegraph {

graphics::primitive::world::SceneNode* toSceneNode(const ombix::COSInterfacePtr& object) {
    return ombix::getPart<graphics::primitive::world::SceneNode>(object);
}

} // namespace kz::openscenegraph
