#pragma once

#include "kzcore/SceneServer.h"

namespace kz::openscenegraph::test {

/// Executes commands at once, on the sending thread: for driving a server that has no canvas.
class OsgCommandSender final : public CommandSender {
public:
    /// Without a server it sends nothing.
    explicit OsgCommandSender(SceneServerFrontEnd* server)
        : server_(dynamic_cast<SceneServerImpl*>(server)) {}

    std::unique_ptr<CommandSender> clone() const override {
        return std::make_unique<OsgCommandSender>(server_);
    }
    /// Any failure of the command reaches the primary client as a lack of memory.
    void send(int clientId, std::unique_ptr<Command>& command, bool urgent) override;

private:
    SceneServerImpl* server_;
};

} // namespace kz::openscenegraph::test
