/*
 * Brings errors and warnings, including those of the array library, to one `report` call, which
 * passes them to the innermost handler or to standard error. Living handlers form a stack linked
 * through `outer_`, with `newestHandler` as its unsynchronised top.
 */
#include "services/Reports.h"

#include <iostream>
#include <utility>

namespace services {
namespace {
ReportHandler* newestHandler = nullptr;
}

std::ostream& operator<<(std::ostream& out, const Report& report) {
    return out << (report.severity == Severity::Warning ? "warning: " : "error: ") << report.text << " ["
               << report.identifier << ']';
}

void report(const Report& report) {
    if (newestHandler)
        newestHandler->receive_(report);
    else
        std::cerr << report << '\n';
}

void reportError(const std::exception& error) {
    // Only a user exception brings its own identifier and property; the rest share `internalError`
    // and keep just their text.
    if (const auto* forUser = dynamic_cast<const fl::except::IUserException*>(&error))
        report({Severity::Error, forUser->GetID(), error.what(), forUser->getPropertyName()});
    else
        report({Severity::Error, internalError, error.what()});
}

ReportHandler::ReportHandler(std::function<void(const Report&)> receive)
    : receive_(std::move(receive)), outer_(std::exchange(newestHandler, this)) {}

ReportHandler::~ReportHandler() {
    // Handlers must end in reverse order of construction, since this restores whichever one was
    // newest before.
    newestHandler = outer_;
}

} // namespace services

void vyErrMsg(vyErrorMessage message) {
    // Number 40 becomes the identifier "KORVAX:vy:Error40".
    const resource_core::BaseMsgID id("KORVAX:vy", "Error" + std::to_string(message));
    services::report({services::Severity::Error, id.getIdentifier(), id.getText()});
}

void vyWarningMsgId(const resource_core::BaseMsgID& id) {
    services::report({services::Severity::Warning, id.getIdentifier(), id.getText()});
}

void matrix::detail::do_legacy_vy_error(const fl::except::IUserException& error) {
    error.rethrow();
    std::terminate(); // GCC does not trust [[noreturn]] through a virtual call
}
