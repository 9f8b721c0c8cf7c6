/*
 * Runs a command to its end before send() returns, and turns whatever it throws into an event.
 */
#include "server/OsgCommandSender.h"

#include "kzcore/CoreEvents.h"
#include "scene/RenderingExceptions.h"

namespace kz::openscenegraph::test {

void OsgCommandSender::send(int clientId, std::unique_ptr<Command>& command, bool) {
    if (!server_)
        return;
    // Without a server the caller keeps the command; from here on it is destroyed on return, even
    // after a failure.
    const std::unique_ptr<Command> taken = std::move(command);
    try {
        server_->executeCommand(clientId, *taken);
    } catch (...) {
        server_->sendEventToClient(primaryClientId, std::make_unique<ExceptionEvent>(LowMemoryException()));
    }
}

} // namespace kz::openscenegraph::test
