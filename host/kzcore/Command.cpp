/*
 * Settles a receipt by way of the command's destructor, which posts a task that sets the flag
 * shared with the receipt.
 */
#include "kzcore/Command.h"

namespace kz {
namespace {

class Settlement : public services::system_events::Task {
public:
    explicit Settlement(std::shared_ptr<bool> settled) : settled_(std::move(settled)) {}
    void run() override { *settled_ = true; }

private:
    // Shared ownership lets the task run even when the receipt is gone.
    std::shared_ptr<bool> settled_;
};

} // namespace

Command::Command() = default;

Command::~Command() {
    settlement_.post();
}

CommandReceipt Command::requestReceipt() {
    CommandReceipt receipt;
    settlement_ = services::system_events::Envelope(std::make_unique<Settlement>(receipt.settled_));
    return receipt;
}

CommandRegistry& CommandRegistry::getInstance() {
    static CommandRegistry registry;
    return registry;
}

} // namespace kz
