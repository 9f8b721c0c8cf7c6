#pragma once

#include "kzcore/DebugLogger.h"
#include "kzcore/SceneServer.h"
#include "scene/CookieMap.h"
#include "scene/PeerNodes.h"

namespace kz::openscenegraph {

/// The server's memory of one client: its peers by cookie. Fonts are the server's, and shared by all clients.
/// Rendering thread only.
class OsgCommandExecutionContext final : public CommandExecutionContext {
public:
    OsgCommandExecutionContext(int clientId, SceneServerImpl& server);

    void registerNode(Cookie cookie, osg::Node* node) override;
    void registerGroup(Cookie cookie, osg::Node* top, osg::Node* attach) override;
    void unregisterNode(Cookie cookie) override;
    osg::Node* findNode(Cookie cookie) override;
    osg::Node* findGroup(Cookie cookie) override;

    void registerFont(Cookie cookie, std::shared_ptr<gui_objects::font::Font> font) override;
    void unregisterFont(Cookie cookie) override;
    std::shared_ptr<gui_objects::font::Font> findFont(Cookie cookie) override;

    SceneServerBackEnd* getServer() override;
    void sendEventToClient(std::unique_ptr<Event> event) override;
    int getClientId() override;
    void tick() override;
    double tock() override;
    void setDebugLogEnabled(const std::string& channel, bool on, const std::string& fileName) override;

    /// A leaf peer has no attach node.
    const CookieMap<GroupPeer>& getPeers() const { return peers_; }

private:
    template <class Pointer>
    Pointer logResult(Pointer result) {
        log_.writeLine("  returned ", result);
        return result;
    }

    int clientId_;
    SceneServerImpl& server_;
    CookieMap<GroupPeer> peers_;
    std::uint64_t tickCount_;
    io_utils::DebugLogger log_;
};

/// Walks the peers of every client of a server, by ascending cookie.
class DumpStateVisitor : public ServerStateVisitor {
public:
    void visitServer(SceneServerBackEnd&) override {}
    void visitClient(int clientId, CommandExecutionContext& context) override;

protected:
    /// Either node may be null.
    virtual void visitPeer(Cookie cookie, osg::Node* top, osg::Node* attach) = 0;
};

} // namespace kz::openscenegraph
