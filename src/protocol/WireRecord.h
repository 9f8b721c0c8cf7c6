#pragma once

#include "protocol/WireFields.h"

#include <tuple>

namespace kz::openscenegraph {

/// A command or an event as an id and some fields, from which its constructor and its text form follow.
template <class Family, int Id, class... Field>
class WireRecord : public Family {
public:
    using Fields = std::tuple<Field...>;
    static constexpr int id = Id;
    /// Whether the record means nothing when the stream ends within its first field.
    static constexpr bool needsFirstField = false;

    explicit WireRecord(Field... fields) : fields_(std::move(fields)...) {}

    const Fields& fields() const { return fields_; }

    void serialize(std::ostream& out) const final {
        std::apply([&](const Field&... fields) { wire::writeAll(out, Id, fields...); }, fields_);
        out.flush();
    }

protected:
    /// A field that the action takes by value is handed over: a record is executed only once.
    template <class Action, class Context>
    void run(Action action, Context& context) {
        std::apply([&](Field&... fields) { action(context, std::move(fields)...); }, fields_);
    }

    Fields fields_;
};

/// The factory of a record: reads what follows its id. Null when the stream has ended; fields that cannot be
/// read keep their defaults.
template <class Family, class Record>
std::unique_ptr<Family> readRecord(std::istream& in) {
    const auto readFields = [&](auto first, auto... others) -> std::unique_ptr<Family> {
        wire::read(in, first);
        if (Record::needsFirstField && in.eof())
            return nullptr;
        wire::readAll(in, others...);
        return std::make_unique<Record>(std::move(first), std::move(others)...);
    };
    return in.eof() ? nullptr : std::apply(readFields, typename Record::Fields{});
}

} // namespace kz::openscenegraph
