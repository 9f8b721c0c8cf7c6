/*
 * Connects a scene server to a canvas peer of the host. The peer is announced first and waits in a
 * global pointer until the proxy is created and takes it. From then on the proxy forwards its
 * requests to the peer, and the command sender posts commands to the same peer. Neither owns it,
 * and both accept a null one.
 */
#include "server/ZEPHProxy.h"

#include "cairo/Fonts.h"
#include "server/OsgSceneServerProxy.h"

#include <utility>

namespace kz::openscenegraph {
namespace {

using namespace gui_objects::scene_server;

// Holds one announcement at most: a second one before the proxy is made replaces the first.
ZEPHSceneServerPeerInterface* pendingPeer = nullptr;

class ZEPHCommandSender final : public CommandSender {
public:
    explicit ZEPHCommandSender(ZEPHSceneServerPeerInterface* peer) : peer_(peer) {}

    std::unique_ptr<CommandSender> clone() const override {
        return std::make_unique<ZEPHCommandSender>(peer_);
    }

    // The urgency is ignored. Without a peer the command is not moved from and stays with the
    // caller.
    void send(int clientId, std::unique_ptr<Command>& command, bool) override {
        if (peer_)
            peer_->postCommand(clientId, std::move(command));
    }

private:
    ZEPHSceneServerPeerInterface* peer_;
};

class ZEPHOsgSceneServerProxy final : public OsgSceneServerProxy {
public:
    explicit ZEPHOsgSceneServerProxy(ZEPHSceneServerPeerInterface* peer) : peer_(peer) {
        getOsgServer().setFontFactory(&GetZEPHFontFactoryInstance());
        getOsgServer().setCommandSender(ZEPHCommandSender(peer));
        // Comes last, so that the peer is handed a proxy whose server already has its fonts and
        // command sender.
        if (peer_)
            peer_->attachProxy(*this);
    }

    void setRenderMode(RenderMode mode) override {
        if (peer_)
            peer_->setRenderMode(mode);
    }

    void setRenderingHint(RenderingHints, bool) override {}

    void causeExpose() override {
        if (peer_)
            peer_->expose();
    }

    void setEnterExitEnabled(bool on) override {
        if (peer_)
            peer_->setEnterExitEnabled(on);
    }

    std::unique_ptr<gui_objects::CData> paintImage(int, int, bool) override { return nullptr; }

    ScreenInfo getScreenInfo() override {
        // The peer starts from these values; without one they are the answer.
        ScreenInfo info{.width = 200, .height = 200, .resolution = 100};
        if (peer_)
            peer_->fillScreenInfo(info);
        return info;
    }

    ViewportSize getViewportSize() override { return {200, 200}; }

private:
    void requestTextLogicalBounds() override {
        if (peer_)
            peer_->computeTextBounds();
    }

    ZEPHSceneServerPeerInterface* peer_;
};

} // namespace

void onZEPHSceneServerPeerCreated(ZEPHSceneServerPeerInterface* peer) {
    pendingPeer = peer;
}

std::unique_ptr<SceneServerProxy> createZEPHSceneServerProxy() {
    // Taking the peer also clears the pointer, so a later proxy cannot bind to the same peer
    // without a new announcement.
    return std::make_unique<ZEPHOsgSceneServerProxy>(std::exchange(pendingPeer, nullptr));
}

} // namespace kz::openscenegraph
