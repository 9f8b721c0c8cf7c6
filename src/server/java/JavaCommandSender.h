#pragma once

#include "java/javlink/Environment.h"
#include "kzcore/Command.h"

namespace kz::openscenegraph {

/// Hands commands to a Java peer, which gives them back to the proxy on its own thread.
class JavaCommandSender final : public CommandSender {
public:
    /// The reference stays the caller's.
    explicit JavaCommandSender(javlink::Object* target) : target_(target) {}

    std::unique_ptr<CommandSender> clone() const override;
    /// Sends nothing from a thread that cannot reach Java. When it throws, the command stays with the caller.
    void send(int clientId, std::unique_ptr<Command>& command, bool urgent) override;

private:
    jdraw::JClass runnableClass_;
    javlink::Member createAndInvoke_;
    javlink::Object* target_;
};

} // namespace kz::openscenegraph
