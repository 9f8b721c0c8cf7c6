#pragma once

#include "services/Exceptions.h"

#include <functional>
#include <iosfwd>

/// How errors and warnings reach the user. All of it belongs to the host's thread.
namespace services {

enum class Severity { Warning, Error };

struct Report {
    Severity severity;
    std::string identifier;
    std::string text;
    std::string property; ///< the property at fault, if any
};

/// The identifier of a fault of the program, which has no message of its own.
inline constexpr const char* internalError = "KORVAX:InternalError";

std::ostream& operator<<(std::ostream& out, const Report& report);

/// Hands the report to the newest `ReportHandler`, or writes it to standard error when there is none.
void report(const Report& report);
void reportError(const std::exception& error);

/// Receives all reports while it lives. Handlers nest.
class ReportHandler {
public:
    explicit ReportHandler(std::function<void(const Report&)> receive);
    ~ReportHandler();
    ReportHandler(const ReportHandler&) = delete;
    ReportHandler& operator=(const ReportHandler&) = delete;

private:
    friend void report(const Report&);

    std::function<void(const Report&)> receive_;
    ReportHandler* outer_;
};

} // namespace services

enum vyErrorMessage { vyERROR_INTEGER_OVERFLOW = 40 };

/// Reports an error of the array library and returns.
void vyErrMsg(vyErrorMessage message);
void vyWarningMsgId(const resource_core::BaseMsgID& id);

namespace matrix::detail {

/// Ends the current host call with the error: whoever made that call receives it as an exception.
[[noreturn]] void do_legacy_vy_error(const fl::except::IUserException& error);

} // namespace matrix::detail
