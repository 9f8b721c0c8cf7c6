/*
 * Gives commands what they need while they run for one client: the nodes registered under its
 * cookies, the server's fonts, a way to send events back, and a timer. Nodes are kept here, while
 * fonts and events pass through to the server. Calls are written to a log that belongs to this
 * context alone, and a lookup adds its result on a second line.
 */
#include "server/OsgCommandExecutionContext.h"

#include "server/DebugChannels.h"
#include "services/System.h"

namespace kz::openscenegraph {

using gui_objects::font::Font;

// Timing starts here, so a tock() with no tick() before it measures from construction.
OsgCommandExecutionContext::OsgCommandExecutionContext(int clientId, SceneServerImpl& server)
    : clientId_(clientId), server_(server), tickCount_(tqCPUtic()) {}

void OsgCommandExecutionContext::registerNode(Cookie cookie, osg::Node* node) {
    log_.writeLine("registerNode(", cookie, ", ", node, ")");
    // The null attach node marks a leaf; findGroup() on this cookie then returns null, while
    // findNode() returns the node.
    peers_.insert(cookie, {node, nullptr});
}

void OsgCommandExecutionContext::registerGroup(Cookie cookie, osg::Node* top, osg::Node* attach) {
    log_.writeLine("registerGroup(", cookie, ", ", top, ", ", attach, ")");
    peers_.insert(cookie, {top, attach});
}

void OsgCommandExecutionContext::unregisterNode(Cookie cookie) {
    log_.writeLine("unregisterNode(", cookie, ")");
    peers_.erase(cookie);
}

osg::Node* OsgCommandExecutionContext::findNode(Cookie cookie) {
    log_.writeLine("findNode(", cookie, ")");
    return logResult(peers_.at(cookie).top.get());
}

osg::Node* OsgCommandExecutionContext::findGroup(Cookie cookie) {
    log_.writeLine("findGroup(", cookie, ")");
    return logResult(peers_.at(cookie).attach.get());
}

void OsgCommandExecutionContext::registerFont(Cookie cookie, std::shared_ptr<Font> font) {
    log_.writeLine("registerFont(", cookie, ", ", font, ")");
    server_.registerFont(cookie, std::move(font));
}

void OsgCommandExecutionContext::unregisterFont(Cookie cookie) {
    log_.writeLine("unregisterFont(", cookie, ")");
    server_.unregisterFont(cookie);
}

std::shared_ptr<Font> OsgCommandExecutionContext::findFont(Cookie cookie) {
    log_.writeLine("findFont(", cookie, ")");
    return logResult(server_.findFont(cookie));
}

SceneServerBackEnd* OsgCommandExecutionContext::getServer() {
    log_.writeLine("getServer()");
    return &server_;
}

void OsgCommandExecutionContext::sendEventToClient(std::unique_ptr<Event> event) {
    // Logged before the move below, while the pointer still holds the event.
    log_.writeLine("setEventToClient(", event.get(), ")");
    server_.sendEventToClient(clientId_, std::move(event));
}

int OsgCommandExecutionContext::getClientId() {
    log_.writeLine("getClientId() -> ", clientId_);
    return clientId_;
}

void OsgCommandExecutionContext::tick() {
    log_.writeLine("tick()");
    tickCount_ = tqCPUtic();
}

double OsgCommandExecutionContext::tock() {
    log_.writeLine("tock()");
    return tqCPUtoc(tickCount_);
}

void OsgCommandExecutionContext::setDebugLogEnabled(const std::string& channel, bool on,
                                                    const std::string& fileName) {
    constexpr DebugChannel own = DebugChannel::CommandExecutionContext;
    // Each client has its own log for this channel, which the server cannot reach, so it is
    // switched here. Any other name, known or not, is left to the server.
    if (debugChannelFromName(channel) == own)
        switchDebugLog(server_, clientId_, own, log_, on, fileName);
    else
        server_.setDebugLogging(clientId_, channel, on, fileName);
}

void DumpStateVisitor::visitClient(int, CommandExecutionContext& context) {
    // The cast is to a reference, so a context of another class throws std::bad_cast instead of
    // being passed over.
    for (const auto& [cookie, peer] : dynamic_cast<OsgCommandExecutionContext&>(context).getPeers())
        visitPeer(cookie, peer.top.get(), peer.attach.get());
}

} // namespace kz::openscenegraph
