#include "kzcore/Command.h"

#include "services/EventPump.h"

namespace kz {

class Command::Settlement : public services::system_events::Task {
public:
    explicit Settlement(std::shared_ptr<bool> settled) : settled_(std::move(settled)) {}
    void run() override { *settled_ = true; }

private:
    std::shared_ptr<bool> settled_;
};

Command::Command() = default;

Command::~Command() {
    if (settlement_)
        services::system_events::post(std::move(settlement_));
}

CommandReceipt Command::requestReceipt() {
    CommandReceipt receipt;
    settlement_ = std::make_unique<Settlement>(receipt.settled_);
    return receipt;
}

CommandRegistry& CommandRegistry::getInstance() {
    static CommandRegistry registry;
    return registry;
}

} // namespace kz
