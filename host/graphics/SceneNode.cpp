/*
 * Keeps the tree of scene objects and what passes down it: default properties, visibility and hit
 * testing. A parent shares ownership of its children while each child points back with a bare
 * pointer, so insertion, removal and destruction must keep both sides in step.
 */
#include "graphics/SceneNode.h"

#include "graphics/UpdateState.h"
#include "kzcore/SceneClient.h"
#include "ombix/Class.h"

#include <algorithm>
#include <stdexcept>

namespace graphics::primitive::world {

SceneNode::SceneNode(const SceneNode& other) : KZHandle(other) {
    *this = other;
}

// Parent, children and default properties are not copied: the target keeps its own place in the
// tree.
SceneNode& SceneNode::operator=(const SceneNode& other) {
    visible_ = other.visible_;
    hitTest_ = other.hitTest_;
    description_ = other.description_;
    dependencies_ = other.dependencies_;
    markChanged();
    return *this;
}

SceneNode::~SceneNode() {
    // A child can outlive its parent through another shared pointer and must not keep a dangling
    // one.
    for (const auto& child : children_)
        child->parent_ = nullptr;
}

const ombix::COSClass& SceneNode::getClassInstance() {
    static const ombix::COSClass instance("SceneNode");
    return instance;
}

void SceneNode::setDefaultProperty(const std::string& className, const std::string& property,
                                   datatype::ArrayBase value) {
    defaultProperties_[{className, property}] = std::move(value);
}

void SceneNode::applyDefaultProperties(const SceneNode& parent, bool fromAncestors) {
    // Recursing first applies the root's defaults before those of nearer ancestors, so the nearest
    // one wins.
    if (fromAncestors && parent.parent_)
        applyDefaultProperties(*parent.parent_, true);
    const ombix::COSClass* own = getCOSReference()->getClass();
    for (const auto& [names, value] : parent.defaultProperties_)
        if (own && own->getName() == names.first)
            ombix::setProperty(*getCOSReference(), names.second, value.getPtr());
}

void SceneNode::ApplyingDefaults(const ombix::COSInterfacePtr&) {
    setVisible(true);
    setHitTest(true);
}

void SceneNode::enter(kz::UpdateState& state) {
    // Settings can only be switched off on the way down, so a hidden parent hides its descendants
    // whatever their own flag says.
    state.settings.visible &= visible_;
    state.settings.hitTest &= hitTest_;
}

void SceneNode::addDependencyConsumed(const vyArray* name) {
    // Dependencies add up over calls, and names other than these two are ignored.
    const std::string text = vyArrayToStdString(name);
    dependencies_.lighting |= text == "lighting";
    dependencies_.viewport |= text == "viewport";
}

gui_objects::Cookie SceneNode::createPeer(const char* className, kz::SceneClient& client,
                                          kz::UpdateState& state) {
    return client.createPeer(className, this, state);
}

void ParentNode::insertChild(std::shared_ptr<SceneNode> child, std::size_t index) {
    // The check starts at this node and comes before any change, so a refused child stays where it
    // was.
    for (const SceneNode* ancestor = this; ancestor; ancestor = ancestor->parent_)
        if (ancestor == child.get())
            throw std::invalid_argument("A scene object cannot be its own descendant");
    // Leaving the old parent comes before the index is used. Within one parent the index therefore
    // counts the remaining children: moving A of A, B, C to 2 gives B, C, A.
    if (child->parent_)
        std::erase(child->parent_->children_, child);
    child->parent_ = this;
    children_.insert(children_.begin() + std::min(index, children_.size()), std::move(child));
}

std::shared_ptr<SceneNode> ParentNode::removeChild(const SceneNode& child) {
    const auto found = std::ranges::find_if(children_, [&](auto& owned) { return owned.get() == &child; });
    if (found == children_.end())
        return nullptr;
    // Taken out before the erase so that the child survives it; the caller then holds this share
    // of it.
    std::shared_ptr<SceneNode> removed = std::move(*found);
    children_.erase(found);
    removed->parent_ = nullptr;
    return removed;
}

} // namespace graphics::primitive::world

const ombix::COSClass& graphics::mixin::Pickable::getClassInstance() {
    static const ombix::COSClass instance("Pickable");
    return instance;
}

void graphics::mixin::Pickable::setPickableParts(datatype::PickableParts parts) {
    pickableParts_ = parts;
    // Pickable is a mixin beside SceneNode, so this casts across the whole object and throws
    // std::bad_cast if that is no SceneNode.
    dynamic_cast<primitive::world::SceneNode&>(*this).markChanged();
}
