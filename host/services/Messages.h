#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace resource_core {

/// Names a message of the host's catalogue and carries the arguments of its sentence.
class BaseMsgID {
public:
    using Argument = std::variant<std::int64_t, std::string, std::u16string>;

    /// The arguments start as the number 0.
    BaseMsgID(std::string component, std::string key, std::size_t numArguments = 0)
        : arguments_(numArguments), component_(std::move(component)), key_(std::move(key)) {}

    BaseMsgID& setArgument(std::size_t index, Argument value) {
        arguments_.at(index) = std::move(value);
        return *this;
    }

    /// "component:key"
    std::string getIdentifier() const { return component_ + ':' + key_; }
    /// The catalogue's sentence with the arguments filled in; the identifier when it has none.
    std::string getText() const;
    /// Whether the catalogue calls the message a warning: it tells of a fallback, and the work went on.
    bool isWarning() const;

private:
    std::vector<Argument> arguments_;
    std::string component_;
    std::string key_;
};

} // namespace resource_core
