#pragma once

#include "Dice.h"
#include "services/Reports.h"

/// A seeded fuzzer is one function, `runCase`, and the `main` of Cases.cpp:
///
///     PROGRAM SECONDS SEED
///
/// It runs the case of that seed, then those of the next seeds until the time is up. A case that crashes,
/// hangs or leaves a host array alive is named, and 0 seconds repeat it alone.
namespace fuzz {

void runCase(Dice& dice);

/// The errors and warnings reported since the last call.
std::vector<services::Report> takeReports();

} // namespace fuzz
