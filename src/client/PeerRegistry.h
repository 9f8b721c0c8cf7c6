#pragma once

#include "graphics/SceneNode.h"
#include "scene/PeerNodes.h"

#include <map>
#include <string>

namespace kz::openscenegraph {

/// Says where a peer came from: the name of its create function, and how many that has made so far.
struct PeerLabel {
    const char* creator;
    unsigned serial;
};

/// The client must be an `OsgSceneClient`.
void postNodeToClient(SceneClient& client, Cookie peer, const LeafPeer& node, PeerLabel label);
void postGroupToClient(SceneClient& client, Cookie peer, const GroupPeer& nodes, PeerLabel label);

/// Makes the peers of one host class.
class CreatePeerHelperBase {
public:
    using SceneNode = graphics::primitive::world::SceneNode;

    virtual ~CreatePeerHelperBase() = default;
    /// Builds the node's peer and hands it to the client under the cookie `peer`. False when there is none.
    virtual bool create(SceneNode& node, Cookie peer, const PeerRequest& request) = 0;
};

/// `Peer` is `LeafPeer` or `GroupPeer`. A node of another class than `HostClass` gets no peer.
template <class HostClass, class Peer>
class CreatePeerHelper final : public CreatePeerHelperBase {
public:
    using CreateFunction = Peer (*)(HostClass&, const PeerRequest&);

    CreatePeerHelper(CreateFunction function, const char* name) : function_(function), name_(name) {}

    bool create(SceneNode& node, Cookie peer, const PeerRequest& request) override {
        auto* object = dynamic_cast<HostClass*>(&node);
        return object && post(request.client, peer, function_(*object, request));
    }

private:
    bool post(SceneClient& client, Cookie peer, const LeafPeer& node) {
        if (node)
            postNodeToClient(client, peer, node, {name_, ++serial_});
        return node.valid();
    }

    bool post(SceneClient& client, Cookie peer, const GroupPeer& nodes) {
        if (nodes.top)
            postGroupToClient(client, peer, nodes, {name_, ++serial_});
        return nodes.top.valid();
    }

    CreateFunction function_;
    const char* name_;
    static inline unsigned serial_ = 0;
};

/// The process's peer creators, by the name of their host class. Filled while the library loads, then used on
/// the host's thread.
class CreatePeerHelperRegistry {
public:
    static CreatePeerHelperRegistry& getInstance();

    /// The first helper under a name stays.
    void registerHelper(std::string className, std::unique_ptr<CreatePeerHelperBase> helper);
    /// Null for an unknown name.
    CreatePeerHelperBase* find(const std::string& className) const;
    /// False for an unknown name, too. What the helper throws reaches the caller.
    bool createPeer(const std::string& className, CreatePeerHelperBase::SceneNode& node, Cookie peer,
                    const PeerRequest& request) const;

private:
    std::map<std::string, std::unique_ptr<CreatePeerHelperBase>> helpers_;
};

} // namespace kz::openscenegraph
