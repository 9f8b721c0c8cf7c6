#pragma once

#include "gui_objects/Cookie.h"

#include <map>
#include <memory>
#include <vector>

namespace fuzz {

/// What the edits of a scene tree mean, without a renderer. Each answers whether the server is to accept it.
class TreeModel {
public:
    using Cookie = gui_objects::Cookie;

    enum class Kind { Leaf, Group, Camera };
    struct Node;
    using NodePtr = std::shared_ptr<Node>;
    struct Node {
        Kind kind;
        Cookie cookie;
        std::vector<NodePtr> children;
        std::weak_ptr<Node> parent;
    };

    /// Its children are the cameras.
    const Node& getRoot() const { return *root_; }
    /// Null once the peer is forgotten, though its node may live on in a tree.
    NodePtr find(Cookie cookie) const;
    /// Whether the node is the other or one above it.
    static bool leadsTo(const NodePtr& node, NodePtr other);

    void create(Cookie cookie, Kind kind);
    bool destroyNodePeer(Cookie peer);
    bool insertChild(Cookie parent, Cookie child, unsigned index);
    bool replaceChild(Cookie parent, Cookie oldChild, Cookie newChild);
    bool removeChild(Cookie parent, Cookie child);
    bool reparentChildren(Cookie source, Cookie target);
    bool insertCamera(Cookie camera, unsigned index);
    bool replaceCamera(Cookie oldCamera, Cookie newCamera);
    bool reorderCameras(const std::vector<Cookie>& cameras);

private:
    NodePtr findGroup(Cookie cookie) const;
    NodePtr findCamera(Cookie cookie) const;

    NodePtr root_ = std::make_shared<Node>(Kind::Group);
    std::map<Cookie, NodePtr> peers_;
};

} // namespace fuzz
