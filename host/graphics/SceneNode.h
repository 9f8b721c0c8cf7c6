#pragma once

#include "graphics/Arrays.h"
#include "graphics/Enumerations.h"
#include "gui_objects/Cookie.h"
#include "kzutils/KZHandle.h"

#include <map>
#include <optional>
#include <vector>

namespace kz {
class SceneClient;
class UpdateState;
} // namespace kz

namespace graphics::primitive::world {

/// An object of a figure. Parents own their children; an object has one parent at most. Setting a property
/// only marks the object as changed: the canvas follows at its next update. Host's thread only.
class SceneNode : public kzutils::KZHandle {
public:
    /// Parts of the inherited state that only some peers are built from.
    struct Dependencies {
        bool lighting = false;
        bool viewport = false;
    };

    SceneNode() = default;
    /// A copy takes the properties, but no place in a tree.
    SceneNode(const SceneNode& other);
    SceneNode& operator=(const SceneNode& other);
    ~SceneNode() override;

    /// Invisibility, and being left out of hit tests, pass on to the children.
    bool getVisible() const { return visible_; }
    void setVisible(bool visible) { set(visible_, visible); }
    void setHitTest(bool on) { set(hitTest_, on); }
    /// Null until set.
    const char* getDescription() const { return description_ ? description_->c_str() : nullptr; }
    void setDescription(std::string text) { set(description_, std::move(text)); }

    SceneNode* getParent() const { return parent_; }
    const std::vector<std::shared_ptr<SceneNode>>& getChildren() const { return children_; }

    /// The box that the object's own data fills; empty when it does not say.
    virtual gui_objects::BoundingVolume GetCoordinateExtents() { return {}; }

    /// For the objects of that class that are made, or reset, anywhere below this one.
    void setDefaultProperty(const std::string& className, const std::string& property,
                            datatype::ArrayBase value);

    // The rest is for the canvas and the renderer.

    static const ombix::COSClass& getClassInstance();
    void clearDefaultProperty() { defaultProperties_.clear(); }
    /// Takes the defaults that the parent has for this object's class and, if asked, those of its ancestors.
    void applyDefaultProperties(const SceneNode& parent, bool fromAncestors);
    void ApplyingDefaults(const ombix::COSInterfacePtr& self) override;
    /// A property that is set by name has changed.
    void doPostSet() { markChanged(); }

    /// Asks the client for this object's peer.
    virtual gui_objects::Cookie doCreate(kz::SceneClient& client, kz::UpdateState& state) = 0;
    /// Turns the state that this object inherited into the one that it and its children are built under.
    virtual void enter(kz::UpdateState& state);
    /// Changes whenever a property does.
    std::uint64_t getRevision() const { return revision_; }
    void markChanged() { ++revision_; }
    const Dependencies& getDependencies() const { return dependencies_; }
    /// The name is "lighting" or "viewport".
    void addDependencyConsumed(const vyArray* name);
    /// What hits on the peer being built will be reported as.
    gui_objects::Cookie getSceneNodeID() const { return sceneNodeId_; }
    void setSceneNodeID(gui_objects::Cookie id) { sceneNodeId_ = id; }

protected:
    explicit SceneNode(Dependencies dependencies) : dependencies_(dependencies) {}

    template <class Field, class Value>
    void set(Field& field, Value&& value) {
        field = std::forward<Value>(value);
        markChanged();
    }
    gui_objects::Cookie createPeer(const char* className, kz::SceneClient& client, kz::UpdateState& state);

private:
    friend class ParentNode;

    bool visible_ = true;
    bool hitTest_ = true;
    std::optional<std::string> description_;
    Dependencies dependencies_;
    std::map<std::pair<std::string, std::string>, datatype::ArrayBase> defaultProperties_;
    std::uint64_t revision_ = 0;
    gui_objects::Cookie sceneNodeId_;
    SceneNode* parent_ = nullptr;
    std::vector<std::shared_ptr<SceneNode>> children_;
};

/// A scene object that takes children. Later children are drawn over earlier ones.
class ParentNode : public SceneNode {
public:
    /// Appends a new object.
    template <class Node>
    Node& add() {
        auto node = std::make_shared<Node>();
        addChild(node);
        return *node;
    }

    void addChild(std::shared_ptr<SceneNode> child) { insertChild(std::move(child), getChildren().size()); }
    /// Takes the child from its former parent. Throws `std::invalid_argument` for an ancestor of this node.
    void insertChild(std::shared_ptr<SceneNode> child, std::size_t index);
    /// Null when it is not a child of this node.
    std::shared_ptr<SceneNode> removeChild(const SceneNode& child);

protected:
    using SceneNode::SceneNode;
};

/// Derives `doCreate` from the class name of `Self`.
template <class Self, class Base>
class Peered : public Base {
public:
    gui_objects::Cookie doCreate(kz::SceneClient& client, kz::UpdateState& state) override {
        return this->createPeer(Self::getClassName(), client, state);
    }

protected:
    using Base::Base;
};

} // namespace graphics::primitive::world

namespace graphics::mixin {

/// The part of a scene object that says what of it can be hit.
class Pickable : public kzutils::LifecycleHooks {
public:
    static const ombix::COSClass& getClassInstance();

    datatype::PickableParts getPickableParts() const { return pickableParts_; }
    /// Only for a part of a `SceneNode`.
    void setPickableParts(datatype::PickableParts parts);

    void ApplyingDefaults(const ombix::COSInterfacePtr&) override {
        pickableParts_ = datatype::PickableParts::Visible;
    }

private:
    datatype::PickableParts pickableParts_ = datatype::PickableParts::Visible;
};

} // namespace graphics::mixin
