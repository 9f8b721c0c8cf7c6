/*
 * Executes commands against nodes and fonts kept by cookie, in layers: a map of nodes at the base,
 * a layer that adds fonts and lookups for tests, and one that puts a recorder in front. A recorded
 * call first becomes a test unit, and goes on to the registering layer when the recorder accepts
 * it and forwarding is on. The server owns a registering context and runs a command inside
 * sendCommand, so the effects are there when that call returns.
 */
#include "protocol/doubles/Contexts.h"

#include <osg/Group>

namespace kz::test {

using Registering = RegisteringCommandExecutionContext;
using Recording = RecordingCommandExecutionContext;

SimpleCommandExecutionContext::SimpleCommandExecutionContext(SceneServerBackEnd* server)
    : NodeKeepingContext(server, primaryClientId) {}

Registering::RegisteringCommandExecutionContext(SceneServerBackEnd* server, int clientId)
    : NodeKeepingContext(server, clientId) {}

void Registering::registerFont(Cookie cookie, FontPtr font) {
    fonts_.insert(cookie, std::move(font));
}

void Registering::unregisterFont(Cookie cookie) {
    fonts_.erase(cookie);
}

FontPtr Registering::findFont(Cookie cookie) {
    return fonts_.at(cookie);
}

std::size_t Registering::getNumNodes() const {
    return nodes_.size();
}

osg::Node* Registering::getNode(std::size_t index) const {
    return std::next(nodes_.begin(), index)->second.top.get();
}

bool Registering::hasChild(Cookie parent, Cookie child) {
    const openscenegraph::GroupPeer* parentPeer = nodes_.find(parent);
    const openscenegraph::GroupPeer* childPeer = nodes_.find(child);
    // Children hang on the parent's attach node, but a child is known by its top. A peer from
    // registerNode has a null attach, so it counts as a parent of nothing.
    const osg::Group* group = parentPeer && parentPeer->attach ? parentPeer->attach->asGroup() : nullptr;
    return group && childPeer && group->containsNode(childPeer->top);
}

Recording::RecordingCommandExecutionContext(SceneServerBackEnd* server, int clientId,
                                            gui_objects::test::TestRecorder& recorder, bool forward)
    : Registering(server, clientId), recorder_(recorder), forward_(forward) {}

template <class Unit, class... Arguments>
bool Recording::record(const Arguments&... arguments) {
    // The recorder stands on the left of the &&, so it gets the unit even when forwarding is off.
    return recorder_.handle(std::make_unique<Unit>(arguments...)) && forward_;
}

void Recording::registerNode(Cookie cookie, osg::Node* node) {
    // The unit's reference must not be a new node's only one.
    if (const NodePtr held = node; record<RegisterNodeTestUnit>(cookie, held))
        Registering::registerNode(cookie, node);
}

void Recording::registerGroup(Cookie cookie, osg::Node* top, osg::Node* attach) {
    // The held references live to the end of the if statement, so fresh nodes survive a recorder
    // that drops the unit before they are registered.
    if (const NodePtr heldTop = top, heldAttach = attach;
        record<RegisterGroupTestUnit>(cookie, heldTop, heldAttach))
        Registering::registerGroup(cookie, top, attach);
}

void Recording::unregisterNode(Cookie cookie) {
    if (record<UnregisterNodeTestUnit>(cookie))
        Registering::unregisterNode(cookie);
}

osg::Node* Recording::findNode(Cookie cookie) {
    // Null here means that the map was not asked; a forwarded search for an unknown cookie throws
    // instead.
    return record<FindNodeTestUnit>(cookie) ? Registering::findNode(cookie) : nullptr;
}

osg::Node* Recording::findGroup(Cookie cookie) {
    return record<FindGroupTestUnit>(cookie) ? Registering::findGroup(cookie) : nullptr;
}

void Recording::registerFont(Cookie cookie, FontPtr font) {
    // The unit takes a copy of the pointer, which leaves the argument intact for the move.
    if (record<RegisterFontTestUnit>(cookie, font))
        Registering::registerFont(cookie, std::move(font));
}

void Recording::unregisterFont(Cookie cookie) {
    if (record<UnregisterFontTestUnit>(cookie))
        Registering::unregisterFont(cookie);
}

FontPtr Recording::findFont(Cookie cookie) {
    return record<FindFontTestUnit>(cookie) ? Registering::findFont(cookie) : nullptr;
}

void Recording::tick() {
    record<TickTestUnit>();
}

double Recording::tock() {
    record<TockTestUnit>();
    return 0;
}

RegisteringSceneServer::RegisteringSceneServer() : context_(this, primaryClientId) {}

void RegisteringSceneServer::sendCommand(int, std::unique_ptr<Command>&& command, bool) {
    command->execute(&context_);
}

} // namespace kz::test
