#pragma once

#include "services/Reports.h"

#include <gmock/gmock.h>

/// Every test is watched: it fails if it leaves a report untaken or a host array alive.
namespace test {

/// The errors and warnings reported since the last call, after running the pending events.
std::vector<services::Report> takeReports();
/// The same, by identifier.
std::vector<std::string> takeReportIds();
/// The same, by the property at fault.
std::vector<std::string> takeReportedProperties();

} // namespace test
