#include "client/OsgSceneClient.h"

#include "client/OsgSceneClientImpl.h"
#include "client/PeerRegistry.h"
#include "protocol/Commands.h"

namespace kz::openscenegraph {

std::unique_ptr<SceneClient> createOsgSceneClient(SceneServerFrontEnd* server, EventSink& sink) {
    return std::make_unique<OsgSceneClient>(sink, *server);
}

OsgSceneClient::OsgSceneClient(EventSink& sink, SceneServerFrontEnd& server)
    : state_(std::make_unique<OsgSceneClientImpl>(*this, sink)) {
    // The server may post as soon as it knows the client.
    state_->eventRegistration = getTheSystemUserEventManager().registerContext(state_->eventContext);
    try {
        connect_to_server(server);
    } catch (...) {
        getTheSystemUserEventManager().unregisterContext(state_->eventRegistration);
        throw;
    }
    connected_ = true;
    state_->cookieFactory = CookieFactory(getClientId());
}

OsgSceneClient::~OsgSceneClient() {
    OsgSceneClient::disconnect();
}

void OsgSceneClient::disconnect() {
    if (!std::exchange(connected_, false))
        return;
    getTheSystemUserEventManager().unregisterContext(state_->eventRegistration);
    disconnect_from_server();
}

void OsgSceneClient::postEvent(std::unique_ptr<Event> event) {
    getTheSystemUserEventManager().post(state_->eventRegistration, std::move(event));
}

void OsgSceneClient::sendCommandImpl(std::unique_ptr<Command>&& command, bool urgent) {
    SceneClientBackEnd::sendCommandImpl(std::move(command), urgent);
}

Cookie OsgSceneClient::createCookie() {
    const Cookie cookie = state_->cookieFactory.create();
    state_->log.writeLine("createCookie ", cookie);
    return cookie;
}

Cookie OsgSceneClient::createPeer(const std::string& className, SceneNode* node, UpdateState& state) {
    if (!node)
        return {};
    const Cookie peer = createCookie();
    state_->log.writeLine("createPeer(", className, ") -> ", peer);
    const PeerRequest request{*this, node->getSceneNodeID(), state};
    return CreatePeerHelperRegistry::getInstance().createPeer(className, *node, peer, request) ? peer
                                                                                               : Cookie();
}

void OsgSceneClient::postNode(Cookie peer, osg::Node* node, PeerLabel) {
    state_->log.writeLine("postNode( ", peer, ", ", node, ")");
    send<CreateNodeCommand>(peer, node);
}

void OsgSceneClient::postGroup(Cookie peer, osg::Node* top, osg::Node* attach, PeerLabel) {
    state_->log.writeLine("postGroup( ", peer, ", ", top, ", ", attach, ")");
    send<CreateGroupCommand>(peer, GroupNodes{top, attach});
}

void OsgSceneClient::destroyNodePeer(Cookie peer) {
    state_->log.writeLine("destroyNodePeer(", peer, ")");
    send<DestroyNodePeerCommand>(peer);
}

Cookie OsgSceneClient::registerPeerOwner(kzutils::KZReference* owner) {
    const Cookie sceneNodeId = createCookie();
    state_->log.writeLine("registerPeerOwner -> ", sceneNodeId);
    state_->peerOwners.insert(sceneNodeId, owner->getCOSReference());
    return sceneNodeId;
}

void OsgSceneClient::unregisterPeerOwner(Cookie sceneNodeId) try {
    state_->log.writeLine("unregisterPeerOwner(", sceneNodeId, ")");
    state_->peerOwners.erase(sceneNodeId);
} catch (const InvalidCookieException&) {
    state_->log.writeLine("Invalid cookie exception in unregisterPeerOwner ", sceneNodeId);
    throw InvalidStateException();
} catch (const CookieNotFoundException&) {
    state_->log.writeLine("Cookie not found exception in unregisterPeerOwner ", sceneNodeId);
    throw InvalidStateException();
}

ombix::COSInterfacePtr OsgSceneClient::getPeerOwner(Cookie sceneNodeId) {
    const ombix::COSInterfacePtr* owner =
        sceneNodeId.isNull() ? nullptr : state_->peerOwners.find(sceneNodeId);
    return owner && !(*owner)->isDeleted() ? *owner : nullptr;
}

} // namespace kz::openscenegraph
