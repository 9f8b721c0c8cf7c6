/*
 * Looks up the helper registered for a host class name, lets it build a node's peer, and passes
 * the finished peer to the client. The two posting functions lead from the header's templates,
 * which know only `SceneClient`, to the `OsgSceneClient` that takes the nodes.
 */
#include "client/PeerRegistry.h"

#include "client/OsgSceneClient.h"

namespace kz::openscenegraph {

void postNodeToClient(SceneClient& client, Cookie peer, const LeafPeer& node, PeerLabel label) {
    // The cast is not checked at run time, so a client of another class would be undefined
    // behaviour.
    static_cast<OsgSceneClient&>(client).postNode(peer, node.get(), label);
}

void postGroupToClient(SceneClient& client, Cookie peer, const GroupPeer& nodes, PeerLabel label) {
    static_cast<OsgSceneClient&>(client).postGroup(peer, nodes.top.get(), nodes.attach.get(), label);
}

CreatePeerHelperRegistry& CreatePeerHelperRegistry::getInstance() {
    // Never destroyed: a canvas may outlive the library's statics.
    static CreatePeerHelperRegistry& instance = *new CreatePeerHelperRegistry;
    return instance;
}

void CreatePeerHelperRegistry::registerHelper(std::string className,
                                              std::unique_ptr<CreatePeerHelperBase> helper) {
    // If the name is taken, `try_emplace` does not move from the helper, and the parameter
    // destroys it.
    helpers_.try_emplace(std::move(className), std::move(helper));
}

CreatePeerHelperBase* CreatePeerHelperRegistry::find(const std::string& className) const {
    const auto found = helpers_.find(className);
    return found != helpers_.end() ? found->second.get() : nullptr;
}

bool CreatePeerHelperRegistry::createPeer(const std::string& className, CreatePeerHelperBase::SceneNode& node,
                                          Cookie peer, const PeerRequest& request) const {
    CreatePeerHelperBase* helper = find(className);
    return helper && helper->create(node, peer, request);
}

} // namespace kz::openscenegraph
