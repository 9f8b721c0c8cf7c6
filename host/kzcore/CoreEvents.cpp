/*
 * Turns stored values into a line of text or into an effect on the host's thread; a composite
 * passes both calls on to its children in the order it holds them.
 */
#include "kzcore/CoreEvents.h"

#include "services/Reports.h"

#include <ostream>
#include <utility>

namespace kz {

void ExceptionEvent::serialize(std::ostream& out) const {
    out << "exception " << exception_.getIdentifier() << ": " << exception_.getText() << '\n';
}

void ExceptionEvent::execute(EventExecutionContext& context) {
    services::report({services::Severity::Error, exception_.getIdentifier(), exception_.getText()});
    context.processException(exception_);
}

void CompositeEvent::serialize(std::ostream& out) const {
    for (const auto& event : events_)
        event->serialize(out);
}

void CompositeEvent::execute(EventExecutionContext& context) {
    // An exception from one child ends the loop, and the children after it do not run.
    for (const auto& event : events_)
        event->execute(context);
}

void FreeArrayEvent::serialize(std::ostream& out) const {
    out << "free array " << array_ << '\n';
}

void FreeArrayEvent::execute(EventExecutionContext&) {
    // The member is cleared as the pointer is handed over, so a second run cannot destroy the same
    // array twice.
    vyDestroyArray(std::exchange(array_, nullptr));
}

void EnableWebOutputEvent::serialize(std::ostream& out) const {
    out << "enable web output " << value_ << '\n';
}

void EnableWebOutputEvent::execute(EventExecutionContext& context) {
    context.enableWebOutput(value_);
}

} // namespace kz
