/*
 * Walks a figure's tree from the top and brings the client's peers into line with it. At each
 * level the entries are first matched with the children by identity, then a child whose inputs
 * differ from the recorded ones is built again, and the walk goes down with the state that the
 * child has entered. Entries carry peers, owner ids and fonts from one update to the next, so an
 * unchanged tree is compared but not rebuilt.
 */
#include "graphics/SceneWalk.h"

#include "kzcore/Exceptions.h"
#include "kzcore/SceneClient.h"
#include "kzcore/UserInterrupt.h"
#include "services/Reports.h"
#include "vy/Unicode.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace kz {

using graphics::axis::camera::Camera;

void SceneWalk::update(graphics::Figure& figure) {
    // An unset colour sends nothing, so the client stays with the last one sent.
    if (figure.getColor() && figure.getColor() != color_) {
        client_.setRGBAColor(*figure.getColor());
        color_ = figure.getColor();
    }

    UpdateState state;
    state.settings = figure.settings;
    state.viewport = client_.getDrawableRect().asRectangle2d().translated(1, 1);
    figure.enter(state);
    updateChildren(root_, figure, state);
}

void SceneWalk::updateChildren(Entry& parent, const SceneNode& node, const UpdateState& inherited) {
    matchChildren(parent, node);

    unsigned index = 0; // among the children that have a peer
    for (std::size_t i = 0; i < parent.children.size(); ++i) {
        Entry& entry = parent.children[i];
        SceneNode& child = *node.getChildren()[i];
        // Each child enters a copy, so what it changes does not reach its siblings.
        UpdateState state = inherited;
        child.enter(state);

        Inputs inputs{child.getRevision(), state.settings};
        // Recorded only for a peer that depends on it, so a new canvas size alone does not rebuild
        // the others.
        if (child.getDependencies().viewport)
            inputs.viewport = state.viewport;
        if (child.getDependencies().lighting && state.isLightingOn())
            inputs.lighting = state.camera->getLighting();
        // A new entry has no recorded inputs and so always differs. Inputs are recorded after a
        // reported failure too, which is therefore not tried again until something changes; a
        // thrown interrupt skips the recording, so the next update tries again.
        if (entry.builtFrom != inputs) {
            rebuild(parent, entry, child, index, state);
            entry.builtFrom = std::move(inputs);
        }

        if (!entry.peer.isNull()) {
            // If the second of three children has no peer, the third goes to index 1.
            ++index;
            updateChildren(entry, child, state);
        }
    }
}

/// Leaves one entry for each child, in the children's order, and the server's peers in that order too.
void SceneWalk::matchChildren(Entry& parent, const SceneNode& node) {
    const auto referenceOf = [](const auto& child) -> auto& {
        return child->getCOSReference();
    };
    if (std::ranges::equal(parent.children, node.getChildren(), {}, &Entry::object, referenceOf))
        return;

    std::unordered_map<ombix::COSInterfacePtr, Entry*> former;
    for (Entry& entry : parent.children)
        former[entry.object] = &entry;

    std::vector<Entry> matched;
    matched.reserve(node.getChildren().size());
    const Entry* lastKept = nullptr;
    bool reordered = false;
    for (const auto& child : node.getChildren()) {
        const auto found = former.find(referenceOf(child));
        const bool known = found != former.end();
        // Entries lie in the old order, so a higher address means a later place. When A B C
        // becomes C A B below a camera, C is kept first, and A and B, which lie before it, are
        // made anew.
        const bool inOrder = known && (!lastKept || found->second > lastKept);
        // Only cameras can be moved. Any other peer that is out of order is made anew in its new place.
        if (inOrder || (known && isRoot(parent))) {
            reordered |= !inOrder;
            lastKept = found->second;
            matched.push_back(std::exchange(*found->second, {}));
        } else {
            matched.push_back({.object = referenceOf(child)});
        }
    }

    for (Entry& gone : std::exchange(parent.children, std::move(matched))) {
        removePeer(parent, gone);
        forget(gone);
    }
    if (reordered) {
        std::vector<Cookie> cameras;
        for (const Entry& entry : parent.children)
            if (!entry.peer.isNull())
                cameras.push_back(entry.peer);
        client_.reorderCameras(cameras);
    }
}

void SceneWalk::rebuild(Entry& parent, Entry& entry, SceneNode& node, unsigned index, UpdateState& state) {
    const std::optional<Cookie> peer = tryToCreatePeer(parent, entry, node, state);
    if (!peer)
        return;
    if (peer->isNull()) {
        removePeer(parent, entry);
        return;
    }
    if (const auto* text = dynamic_cast<const graphics::primitive::world::Text*>(&node))
        setFont(entry, *peer, text->getFont());
    place(parent, entry, *peer, index, state.isDepthSortOn());
    entry.peer = *peer;
}

/// Nothing when that failed; the null cookie when the object wants no peer.
std::optional<gui_objects::Cookie> SceneWalk::tryToCreatePeer(const Entry& parent, Entry& entry,
                                                              SceneNode& node, UpdateState& state) {
    try {
        if (isRoot(parent) && !dynamic_cast<Camera*>(&node))
            throw PropertyException("The children of a figure must be cameras");
        // Registered once for an entry, so the id outlives the peers that are built in turn.
        if (entry.sceneNodeId.isNull())
            entry.sceneNodeId = client_.registerPeerOwner(&node);
        node.setSceneNodeID(entry.sceneNodeId);
        return node.doCreate(client_, state);
    } catch (const InterruptedException&) {
        throw;
    } catch (const std::bad_alloc&) {
        // Has to come before the handler of std::exception, its base, which would report it and
        // carry on.
        throw;
    } catch (const std::exception& error) {
        services::reportError(error);
        return std::nullopt;
    }
}

/// Puts a new peer where the entry's peer is, or at the index when it has none.
void SceneWalk::place(const Entry& parent, const Entry& entry, Cookie peer, unsigned index,
                      bool depthSorted) {
    if (entry.peer.isNull()) {
        if (isRoot(parent))
            client_.insertCamera(peer, index, depthSorted);
        else
            client_.insertChild(parent.peer, peer, index);
        return;
    }

    if (isRoot(parent))
        client_.replaceCamera(entry.peer, peer, depthSorted);
    else
        client_.replaceChild(parent.peer, entry.peer, peer);
    // The children's entries still match and are not rebuilt for this, so their peers have to move
    // to the new parent before the old one is destroyed.
    if (!entry.children.empty())
        client_.reparentChildren(entry.peer, peer);
    client_.destroyNodePeer(entry.peer);
}

void SceneWalk::removePeer(const Entry& parent, Entry& entry) {
    if (entry.peer.isNull())
        return;
    if (isRoot(parent))
        client_.destroyNodePeer(std::exchange(entry.peer, {}));
    else
        client_.removeChild(parent.peer, std::exchange(entry.peer, {}));
    // The entries below go too, so if the object gets a peer again, its children are all built
    // anew.
    for (Entry& child : std::exchange(entry.children, {}))
        forget(child);
}

/// Top down, so that each peer has lost its parent, and need not be searched for among its siblings.
void SceneWalk::forget(Entry& entry) {
    if (!entry.peer.isNull())
        client_.destroyNodePeer(entry.peer);
    if (!entry.sceneNodeId.isNull())
        client_.unregisterPeerOwner(entry.sceneNodeId);
    releaseFont(entry);
    for (Entry& child : entry.children)
        forget(child);
}

void SceneWalk::setFont(Entry& entry, Cookie peer, const graphics::datatype::Font& font) {
    // Fonts are ordered by their size too, which NaN would upset.
    graphics::datatype::Font key = font;
    // The negated test also catches NaN, which then becomes 0 just as -3 does.
    if (!(key.points > 0))
        key.points = 0;

    auto shared = fonts_.find(key);
    if (shared == fonts_.end()) {
        const Cookie cookie =
            client_.createAndRegisterFont(vy::toUtf16(key.name), key.weight, key.angle, key.points);
        shared = fonts_.emplace(std::move(key), SharedFont{cookie}).first;
    }
    // Counted before the old font is released: if both are the same font with one user, the count
    // goes 1, 2, 1. The other way round it would reach 0 and erase the font that shared points to.
    ++shared->second.numUsers;
    releaseFont(entry);
    entry.font = shared;
    client_.setFont(peer, shared->second.cookie);
}

void SceneWalk::releaseFont(Entry& entry) {
    const std::optional<Fonts::iterator> font = std::exchange(entry.font, std::nullopt);
    if (font && --(*font)->second.numUsers == 0) {
        client_.releaseFont((*font)->second.cookie);
        fonts_.erase(*font);
    }
}

} // namespace kz
