/*
 * Edits the scene tree for a client: it registers nodes under cookies, moves them between groups
 * and passes camera changes to the server. An edit of children first turns its cookies into nodes,
 * with an exception event for each that fails, and touches the tree only if all were found. Before
 * a node goes under a group, the group's lineage is searched for it, because a cycle would make
 * traversals endless. An edit that is refused is reported by an event as well, not thrown.
 */
#include "kzcore/CoreEvents.h"
#include "kzcore/SceneServer.h"
#include "protocol/Commands.h"
#include "scene/ParentLinks.h"
#include "scene/RenderingExceptions.h"

#include <osg/Camera>

#include <algorithm>
#include <unordered_set>

namespace kz::openscenegraph::commands {
namespace {

using InvalidNodeCookieException = FixedRenderingException<"KORVAX:KZ:InvalidNodeCookie">;
using SceneTreeEditFailedException = FixedRenderingException<"KORVAX:KZ:SceneTreeEditOperationFailed",
                                                             "An error occurred while editing the SceneTree">;

void sendInvalidNodeCookieEvent(Context& context, Cookie cookie) {
    context.sendEventToClient(std::make_unique<ExceptionEvent>(InvalidNodeCookieException(
        "Cookie " + std::to_string(cookie.getValue()) + " does not refer to a node in the scene tree")));
}

void sendSceneTreeEditFailedEvent(Context& context) {
    context.sendEventToClient(std::make_unique<ExceptionEvent>(SceneTreeEditFailedException()));
}

/// These two tell the client before they give null.
osg::Node* requireNode(Context& context, Cookie cookie) {
    osg::Node* node = context.findNode(cookie);
    if (!node)
        sendInvalidNodeCookieEvent(context, cookie);
    return node;
}

// A cookie can fail here in two ways: no group is found for it, or what is found is no
// `osg::Group`. Both send the same event as an unknown node.
osg::Group* requireGroup(Context& context, Cookie cookie) {
    osg::Node* attach = context.findGroup(cookie);
    osg::Group* group = attach ? attach->asGroup() : nullptr;
    if (!group)
        sendInvalidNodeCookieEvent(context, cookie);
    return group;
}

/// The nodes that must not become children of the group: itself and all above it.
std::unordered_set<const osg::Node*> getLineage(const osg::Group& group) {
    std::unordered_set<const osg::Node*> lineage;
    // Walks upwards with its own stack, since a node may have several parents. `insert` tells
    // whether a node is new, so a shared ancestor is expanded once: for D under B and C, which are
    // both under A, the result is D, B, C and A.
    for (std::vector<const osg::Group*> pending{&group}; !pending.empty();) {
        const osg::Group* next = pending.back();
        pending.pop_back();
        if (lineage.insert(next).second)
            pending.insert(pending.end(), next->getParents().begin(), next->getParents().end());
    }
    return lineage;
}

// The `ref_ptr`s keep the children alive while they have no parent, between `removeChildren` and
// `addChild`.
std::vector<NodePtr> getChildren(osg::Group& group) {
    std::vector<NodePtr> children(group.getNumChildren());
    for (unsigned i = 0; i < children.size(); ++i)
        children[i] = group.getChild(i);
    return children;
}

} // namespace

void createNode(Context& context, Cookie peer, const NodePtr& node) {
    context.registerNode(peer, node.get());
}

void createGroup(Context& context, Cookie peer, const GroupNodes& nodes) {
    context.registerGroup(peer, nodes.top.get(), nodes.attach.get());
}

void insertChild(Context& context, Cookie parent, Cookie child, std::uint32_t index) {
    osg::Group* group = requireGroup(context, parent);
    osg::Node* node = requireNode(context, child);
    // Both lookups come before this test, so that two bad cookies give two events.
    if (!group || !node)
        return;
    // The lineage test must come first, as `||` then skips `insertChild` and the tree stays
    // unchanged. With group G under P, inserting P into G is refused, and so is inserting G into
    // itself.
    if (getLineage(*group).contains(node) || !group->insertChild(index, readyForParent(*node)))
        sendSceneTreeEditFailedEvent(context);
}

void replaceChild(Context& context, Cookie parent, Cookie oldChild, Cookie newChild) {
    osg::Group* group = requireGroup(context, parent);
    osg::Node* oldNode = requireNode(context, oldChild);
    osg::Node* newNode = requireNode(context, newChild);
    if (!group || !oldNode || !newNode)
        return;
    // Only the new node can close a cycle, so only it is checked. `replaceChild` gives false if
    // the old node is no child of the group, and the client then gets the same event.
    if (getLineage(*group).contains(newNode) || !group->replaceChild(oldNode, readyForParent(*newNode)))
        sendSceneTreeEditFailedEvent(context);
}

void reparentChildren(Context& context, Cookie source, Cookie target) {
    osg::Group* from = requireGroup(context, source);
    osg::Group* to = requireGroup(context, target);
    // Having no children to move counts as success, so no event is sent.
    if (!from || !to || from->getNumChildren() == 0)
        return;

    // All leave at once: taking them from the front one by one would cost the square of their number.
    const std::vector<NodePtr> children = getChildren(*from);
    // Every child is checked before the first one leaves. If the target lies below child C of the
    // source, C is in the target's lineage, and the whole move is refused with the source
    // unchanged.
    const auto lineage = getLineage(*to);
    if (std::ranges::any_of(children, [&](const NodePtr& child) { return lineage.contains(child.get()); }) ||
        !from->removeChildren(0, from->getNumChildren()))
        return sendSceneTreeEditFailedEvent(context);

    // A child that the target refuses gets an event of its own, and the loop goes on with the
    // others.
    for (const NodePtr& child : children)
        if (!to->addChild(child.get()))
            sendSceneTreeEditFailedEvent(context);
}

void removeChild(Context& context, Cookie parent, Cookie child) {
    osg::Group* group = requireGroup(context, parent);
    osg::Node* node = requireNode(context, child);
    if (group && node && !group->removeChild(node))
        sendSceneTreeEditFailedEvent(context);
    // Runs after the lookups, which need the cookie, and also when one of them failed or the
    // removal was refused.
    context.unregisterNode(child);
}

void destroyNodePeer(Context& context, Cookie peer) {
    osg::Node* node = requireNode(context, peer);
    if (!node)
        return;
    // Cameras are tested first, since they are removed through the server and not through a
    // parent. Any other node is taken from parent 0, and one without parents is only unregistered.
    if (node->asCamera())
        context.getServer()->removeCamera(context.getClientId(), node);
    else if (node->getNumParents() != 0 && !node->getParent(0)->removeChild(node))
        sendSceneTreeEditFailedEvent(context);
    context.unregisterNode(peer);
}

void insertCamera(Context& context, Cookie camera, std::uint32_t index, bool depthSorted) {
    if (osg::Node* node = requireNode(context, camera))
        context.getServer()->insertCamera(context.getClientId(), node, index, depthSorted);
}

void replaceCamera(Context& context, Cookie oldCamera, Cookie newCamera, bool depthSorted) {
    osg::Node* oldNode = requireNode(context, oldCamera);
    osg::Node* newNode = requireNode(context, newCamera);
    if (oldNode && newNode)
        context.getServer()->replaceCamera(context.getClientId(), oldNode, newNode, depthSorted);
}

void reorderCameras(Context& context, const std::vector<Cookie>& cameras) {
    std::vector<osg::Node*> nodes;
    nodes.reserve(cameras.size());
    // Each cookie gives one entry, so the list keeps the order and length of `cameras`; an unknown
    // cookie is reported and stands as null.
    for (const Cookie camera : cameras)
        nodes.push_back(requireNode(context, camera));
    context.getServer()->reorderCameras(context.getClientId(), nodes);
}

} // namespace kz::openscenegraph::commands
