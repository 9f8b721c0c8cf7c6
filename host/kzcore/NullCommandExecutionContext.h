/*
 * Lets commands run without a scene behind them. It hands back the server pointer and client
 * number it was built with, ignores registrations and events, and answers lookups with null.
 */
#pragma once

#include "kzcore/Command.h"
#include "kzcore/Event.h"

namespace kz::test {

/// Knows its server and its client, and otherwise keeps nothing, finds nothing and sends nothing.
class NullCommandExecutionContext : public CommandExecutionContext {
public:
    NullCommandExecutionContext(SceneServerBackEnd* server, int clientId)
        : server_(server), clientId_(clientId) {}

    void registerNode(Cookie, SceneNodeDummy*) override {}
    void registerGroup(Cookie, SceneNodeDummy*, SceneNodeDummy*) override {}
    void unregisterNode(Cookie) override {}
    // Null comes back even for a cookie registered just before, so a command run here must cope
    // with a failed lookup.
    SceneNodeDummy* findNode(Cookie) override { return nullptr; }
    SceneNodeDummy* findGroup(Cookie) override { return nullptr; }

    void registerFont(Cookie, std::shared_ptr<gui_objects::font::Font>) override {}
    void unregisterFont(Cookie) override {}
    std::shared_ptr<gui_objects::font::Font> findFont(Cookie) override { return nullptr; }

    SceneServerBackEnd* getServer() override { return server_; }
    // The event arrives by value, so it is destroyed without being executed.
    void sendEventToClient(std::unique_ptr<Event>) override {}
    int getClientId() override { return clientId_; }
    void tick() override {}
    double tock() override { return 0; }
    void setDebugLogEnabled(const std::string&, bool, const std::string&) override {}

private:
    // Borrowed: it is neither deleted nor checked for null here.
    SceneServerBackEnd* server_;
    int clientId_;
};

} // namespace kz::test
