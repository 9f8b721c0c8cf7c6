#include "Cases.h"

#include "Require.h"
#include "vy/Array.h"

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <utility>

namespace {

/// A case takes a fraction of a second; this leaves room for a busy machine.
constexpr unsigned hangSeconds = 120;

std::vector<services::Report> reports;
std::string& lastWords = *new std::string; // still needed when leaks are looked for

void sayLastWords(int signal) {
    [[maybe_unused]] const auto written = write(STDERR_FILENO, lastWords.data(), lastWords.size());
    _exit(128 + signal);
}

} // namespace

// Every finding is to end in `sayLastWords`. Small scenes have no need for much memory.
extern "C" const char* __asan_default_options() {
    return "abort_on_error=1:max_allocation_size_mb=512:hard_rss_limit_mb=3072";
}
// After some scenes, a few of Mesa's blocks outlive their context.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so";
}
extern "C" const char* __ubsan_default_options() {
    return "abort_on_error=1:print_stacktrace=1";
}

std::vector<services::Report> fuzz::takeReports() {
    return std::exchange(reports, {});
}

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: " << argv[0] << " SECONDS SEED\n";
        return 2;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(std::stoi(argv[1]));
    const std::uint64_t firstSeed = std::stoull(argv[2]);

    const services::ReportHandler handler([](const services::Report& report) { reports.push_back(report); });
    std::signal(SIGABRT, sayLastWords);
    std::signal(SIGALRM, sayLastWords);

    std::uint64_t seed = firstSeed;
    do {
        lastWords = std::string("To repeat: ") + argv[0] + " 0 " + std::to_string(seed) + '\n';
        alarm(hangSeconds);
        fuzz::Dice dice(seed++);
        fuzz::runCase(dice);
        fuzz::require(vyCountArrays().live == 0, "Host arrays were left alive");
    } while (std::chrono::steady_clock::now() < end);

    lastWords = "Found as the process ended\n";
    std::cout << "Done " << seed - firstSeed << " cases from seed " << firstSeed << std::endl;
}
