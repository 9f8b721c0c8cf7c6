/*
 * Keeps the clients of a server and their command contexts in two maps under one mutex, and routes
 * events and commands by client id. A client leaves in two steps: its entry goes at once, which
 * stops its events, while its context lasts until `destroyCommandExecutionContext` runs. The mutex
 * is not recursive, so `postEvent` and the creation of a context must not call back into methods
 * that lock it.
 */
#include "kzcore/SceneServer.h"

#include "kzcore/CoreEvents.h"
#include "kzcore/SceneClient.h"
#include "kzcore/SceneServerProxy.h"
#include "services/Reports.h"

#include <ostream>

namespace kz {

using UnknownClientException = fl::except::InternalException<"The command's client is not connected">;

void SceneServerImpl::sendEventToClient(int clientId, std::unique_ptr<Event> event) {
    // Held while posting, so that the client cannot leave meanwhile.
    const std::lock_guard lock(mutex_);
    if (const auto found = clients_.find(clientId); found != clients_.end())
        found->second->postEvent(std::move(event));
}

int SceneServerImpl::addClient(SceneClientBackEnd& client) {
    const std::lock_guard lock(mutex_);
    // Ids rise from 1 and are not reused, so a late command cannot reach a newer client's context.
    const int clientId = nextClientId_++;
    contexts_[clientId] = doCreateCommandExecutionContext(clientId);
    clients_[clientId] = &client;
    return clientId;
}

void SceneServerImpl::removeClient(int clientId) {
    {
        const std::lock_guard lock(mutex_);
        clients_.erase(clientId);
    }
    // Clients leave in their destructors. A context that stays behind dies with the server.
    try {
        removeCommandExecutionContext(clientId);
    } catch (const std::exception& failure) {
        services::reportError(failure);
    }
}

// The pointer outlives the lock. It stays valid because contexts are destroyed on the rendering
// thread, which is also where it is used, and adding to the map moves no context.
CommandExecutionContext* SceneServerImpl::findContext(int clientId) {
    const std::lock_guard lock(mutex_);
    const auto found = contexts_.find(clientId);
    return found != contexts_.end() ? found->second.get() : nullptr;
}

void SceneServerImpl::executeCommand(int clientId, Command& command) {
    // Commands without need of a context run even after the client's own is gone.
    if (!command.requiresContext())
        command.executeOnServer(this);
    else if (CommandExecutionContext* context = findContext(clientId))
        command.execute(context);
    else
        throw UnknownClientException();
}

void SceneServerImpl::destroyCommandExecutionContext(int clientId) {
    std::unique_lock lock(mutex_);
    // Only the map entry is taken out under the lock. The context itself dies when `doomed` goes
    // out of scope, so its destructor may use the mutex.
    const auto doomed = contexts_.extract(clientId);
    lock.unlock();
}

void SceneServerImpl::acceptServerStateVisitor(ServerStateVisitor& visitor) {
    // Copied so that the visitor runs unlocked and may send events. It must not destroy a context
    // that is still to be visited.
    std::vector<std::pair<int, CommandExecutionContext*>> contexts;
    {
        const std::lock_guard lock(mutex_);
        for (const auto& [clientId, context] : contexts_)
            contexts.emplace_back(clientId, context.get());
    }
    visitor.visitServer(*this);
    for (const auto& [clientId, context] : contexts)
        visitor.visitClient(clientId, *context);
}

void sendCurrentException(SceneServerFrontEnd& server, int clientId) noexcept {
    try {
        server.sendEventToClient(clientId, std::make_unique<ExceptionEvent>(describeCurrentException()));
    } catch (const std::bad_alloc&) {
        // With no memory even for the report, there is nobody left to tell.
    }
}

void RemoveCommandExecutionContextCommand::executeOnServer(SceneServerBackEnd* server) {
    dynamic_cast<SceneServerImpl&>(*server).destroyCommandExecutionContext(clientId_);
}

void RemoveCommandExecutionContextCommand::serialize(std::ostream& out) const {
    out << "remove context " << clientId_ << '\n';
}

} // namespace kz
