/*
 * Wraps a function in a command, so that it can be sent through the server like those of clients.
 * Sending returns at once, while the waiting form keeps handling events until the receipt is
 * settled.
 */
#include "canvas/Work.h"

#include "kzcore/SceneServer.h"

#include <ostream>

namespace kz {
namespace {

class WorkCommand : public Command {
public:
    // Both ways of executing a command lead to the same function.
    explicit WorkCommand(std::function<void()> work) : work_(std::move(work)) {}

    void execute(CommandExecutionContext*) override { work_(); }
    void executeOnServer(SceneServerBackEnd*) override { work_(); }
    void serialize(std::ostream& out) const override { out << "work of the canvas\n"; }
    bool requiresContext() const override { return false; }

private:
    std::function<void()> work_;
};

} // namespace

void postWork(SceneServerFrontEnd& server, std::function<void()> work) {
    server.sendCommand(primaryClientId, std::make_unique<WorkCommand>(std::move(work)), false);
}

void postWorkAndWait(SceneServerFrontEnd& server, std::function<void()> work) {
    std::unique_ptr<Command> command = std::make_unique<WorkCommand>(std::move(work));
    // The receipt has to be taken before the command is moved away, and it outlives the command.
    const CommandReceipt receipt = command->requestReceipt();
    server.sendCommand(primaryClientId, std::move(command), true);
    command.reset(); // if it could not be sent
    while (!receipt.isSettled())
        svWS_ProcessExposeEvents();
}

} // namespace kz
