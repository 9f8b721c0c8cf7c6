/*
 * Ties a client to one server through a pointer and the id which that server gave it.
 */
#include "kzcore/SceneClient.h"

#include "kzcore/SceneServer.h"

#include <utility>

namespace kz {

void SceneClientBackEnd::connect_to_server(SceneServerFrontEnd& server) {
    // If this throws, `server_` stays null and a later disconnect does nothing.
    clientId_ = server.addClient(*this);
    server_ = &server;
}

void SceneClientBackEnd::disconnect_from_server() {
    // The pointer is cleared before the call, so a second disconnect is harmless.
    if (server_)
        std::exchange(server_, nullptr)->removeClient(clientId_);
}

void SceneClientBackEnd::sendCommandImpl(std::unique_ptr<Command>&& command, bool urgent) {
    if (server_)
        server_->sendCommand(clientId_, std::move(command), urgent);
}

gui_objects::Rectangle2d
SceneClientBackEnd::getTextLogicalBoundsBackEnd(const gui_objects::font::TextBoundsRequest& request) {
    return server_ ? server_->getTextLogicalBounds(request) : gui_objects::Rectangle2d();
}

} // namespace kz
