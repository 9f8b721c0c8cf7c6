#pragma once

#include "graphics/Figure.h"
#include "graphics/Text.h"

#include <map>

namespace kz {

/// Keeps a client's scene in step with a figure: a new object gets a peer, a changed one a new peer that
/// takes over the children of the old, and a removed one loses its peer. An object whose peer cannot be
/// built is reported once and keeps the peer that it had. Host's thread only.
class SceneWalk {
public:
    explicit SceneWalk(SceneClient& client) : client_(client) {}

    /// A user interrupt or an allocation failure is thrown; the next update goes on from there.
    void update(graphics::Figure& figure);

private:
    using Cookie = gui_objects::Cookie;
    using SceneNode = graphics::primitive::world::SceneNode;

    /// All that a peer was built from.
    struct Inputs {
        std::uint64_t revision;
        UpdateState::Settings settings;
        std::optional<gui_objects::Rectangle2d> viewport;
        std::optional<graphics::axis::camera::Camera::Lighting> lighting;

        friend bool operator==(const Inputs&, const Inputs&) = default;
    };

    struct SharedFont {
        Cookie cookie;
        int numUsers = 0;
    };
    using Fonts = std::map<graphics::datatype::Font, SharedFont>;

    /// What the server knows of one object.
    struct Entry {
        ombix::COSInterfacePtr object;
        Cookie sceneNodeId;
        Cookie peer;
        std::optional<Inputs> builtFrom;
        std::optional<Fonts::iterator> font;
        std::vector<Entry> children;
    };

    void updateChildren(Entry& parent, const SceneNode& node, const UpdateState& state);
    void matchChildren(Entry& parent, const SceneNode& node);
    void rebuild(Entry& parent, Entry& entry, SceneNode& node, unsigned index, UpdateState& state);
    std::optional<Cookie> tryToCreatePeer(const Entry& parent, Entry& entry, SceneNode& node,
                                          UpdateState& state);
    void place(const Entry& parent, const Entry& entry, Cookie peer, unsigned index, bool depthSorted);
    void removePeer(const Entry& parent, Entry& entry);
    void forget(Entry& entry);
    void setFont(Entry& entry, Cookie peer, const graphics::datatype::Font& font);
    void releaseFont(Entry& entry);
    bool isRoot(const Entry& entry) const { return &entry == &root_; }

    SceneClient& client_;
    Entry root_;
    Fonts fonts_;
    std::optional<gui_objects::Color4b> color_;
};

} // namespace kz
