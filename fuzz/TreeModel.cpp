/*
 * Carries out scene tree edits on plain nodes, which are looked up by cookie. A parent shares
 * ownership of its children while a child refers back weakly, so the links form no ownership
 * cycle. An edit checks its arguments before it moves nodes, and `leadsTo` keeps a node from
 * ending up below itself.
 */
#include "TreeModel.h"

#include <algorithm>

namespace fuzz {
namespace {

using NodePtr = TreeModel::NodePtr;

// The index is clamped, so 7 among 3 children appends, as the default does.
void attach(const NodePtr& parent, const NodePtr& child, std::size_t index = SIZE_MAX) {
    parent->children.insert(parent->children.begin() + std::min(index, parent->children.size()), child);
    child->parent = parent;
}

void detach(const NodePtr& node) {
    if (const NodePtr parent = node->parent.lock())
        std::erase(parent->children, node);
    node->parent.reset();
}

// Works on a copy, because `detach` erases from the very list that would be walked.
std::vector<NodePtr> detachChildren(const NodePtr& parent) {
    std::vector<NodePtr> children = parent->children;
    std::ranges::for_each(children, detach);
    return children;
}

bool replace(const NodePtr& parent, const NodePtr& oldChild, const NodePtr& newChild) {
    if (!parent || !oldChild || !newChild || oldChild->parent.lock() != parent ||
        TreeModel::leadsTo(newChild, parent))
        return false;
    // The position is found before the insertion. Replacing b by x in [a, b, c] gives [a, x, b,
    // c], and then [a, x, c].
    attach(parent, newChild, std::ranges::find(parent->children, oldChild) - parent->children.begin());
    detach(oldChild);
    return true;
}

} // namespace

NodePtr TreeModel::find(Cookie cookie) const {
    return peers_.contains(cookie) ? peers_.at(cookie) : nullptr;
}

// Cameras count as groups too.
NodePtr TreeModel::findGroup(Cookie cookie) const {
    const NodePtr node = find(cookie);
    return node && node->kind != Kind::Leaf ? node : nullptr;
}

NodePtr TreeModel::findCamera(Cookie cookie) const {
    const NodePtr node = find(cookie);
    return node && node->kind == Kind::Camera ? node : nullptr;
}

bool TreeModel::leadsTo(const NodePtr& node, NodePtr other) {
    while (other && other != node)
        other = other->parent.lock();
    return other != nullptr;
}

void TreeModel::create(Cookie cookie, Kind kind) {
    peers_[cookie] = std::make_shared<Node>(kind, cookie);
}

// Detaches the node from its parent only; its own children stay linked to it for as long as it
// lives.
bool TreeModel::destroyNodePeer(Cookie peer) {
    if (const NodePtr node = find(peer))
        detach(node);
    return peers_.erase(peer) != 0;
}

// An index past the end appends here, whereas `insertCamera` refuses it.
bool TreeModel::insertChild(Cookie parent, Cookie child, unsigned index) {
    const NodePtr group = findGroup(parent), node = find(child);
    if (!group || !node || leadsTo(node, group))
        return false;
    attach(group, node, index);
    return true;
}

bool TreeModel::replaceChild(Cookie parent, Cookie oldChild, Cookie newChild) {
    return replace(findGroup(parent), find(oldChild), find(newChild));
}

bool TreeModel::removeChild(Cookie parent, Cookie child) {
    const NodePtr group = find(parent), node = find(child);
    if (!group || !node)
        return false;
    const bool isChild = node->parent.lock() == group;
    if (isChild)
        detach(node);
    // The child's peer is forgotten even when it belongs to another parent and the answer is
    // false.
    peers_.erase(child);
    return isChild;
}

bool TreeModel::reparentChildren(Cookie source, Cookie target) {
    const NodePtr from = findGroup(source), to = findGroup(target);
    // Source and target may be the same, which keeps the order of the children. A target below the
    // source would close a loop.
    if (!from || !to || (from != to && leadsTo(from, to)))
        return false;
    for (const NodePtr& child : detachChildren(from))
        attach(to, child);
    return true;
}

bool TreeModel::insertCamera(Cookie camera, unsigned index) {
    const NodePtr node = findCamera(camera);
    if (!node || index > root_->children.size())
        return false;
    attach(root_, node, index);
    return true;
}

bool TreeModel::replaceCamera(Cookie oldCamera, Cookie newCamera) {
    return replace(root_, findCamera(oldCamera), findCamera(newCamera));
}

// One unknown cookie refuses the whole list before anything changes. Known nodes that are not
// cameras are skipped, and cameras left out of the list leave the root, so an empty list clears
// it.
bool TreeModel::reorderCameras(const std::vector<Cookie>& cameras) {
    if (!std::ranges::all_of(cameras, [&](Cookie cookie) { return find(cookie) != nullptr; }))
        return false;
    detachChildren(root_);
    for (const Cookie cookie : cameras)
        if (const NodePtr camera = findCamera(cookie))
            attach(root_, camera);
    return true;
}

} // namespace fuzz
