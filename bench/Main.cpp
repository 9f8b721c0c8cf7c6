/*
 * Turns the command line into one run or one measurement at rest and prints the results as plain
 * numbers on standard output. Words are parsed into a Run, which goes to the measuring code. Bad
 * arguments and failures travel as exceptions to main, which writes them to standard error and
 * returns a failing exit code.
 */
#include "Measure.h"
#include "services/Reports.h"

#include <algorithm>
#include <charconv>
#include <iomanip>
#include <iostream>

namespace bench {
namespace {

// The defaults of 15 and 3 frames are applied in measure, so a change there has to be repeated in
// this text.
constexpr std::string_view usage =
    R"(usage: vantor-bench WORKLOAD [OPTION...]   prints: first_ms steady_ms rss_mib
       vantor-bench rest                   prints: idle_cpu_ms waiting_cpu_ms
       vantor-bench --list

  --floor      run the hand-written floor instead of the library
  --out DIR    save the last picture, page or hit
  --times N    N times as much data
  --frames N   the number of frames after the first (15; 3 for a print)
)";

const Workload& findWorkload(std::string_view name) {
    const auto found = std::ranges::find(allWorkloads(), name, &Workload::name);
    if (found == allWorkloads().end())
        throw std::invalid_argument("There is no workload '" + std::string(name) + "'; see --list");
    // The table is static, so a Run can keep a pointer to the entry.
    return *found;
}

int parseCount(std::string_view text) {
    int count = 0;
    // Parsing must reach the end, which refuses "12x". Empty text and a number too large for an
    // int leave the count at 0, which the second test refuses.
    if (std::from_chars(text.begin(), text.end(), count).ptr != text.end() || count < 1)
        throw std::invalid_argument("'" + std::string(text) + "' is not a positive whole number");
    return count;
}

Run parseRun(std::span<const std::string_view> words) {
    // The first word is the workload, so the caller must pass at least one.
    Run run{&findWorkload(words.front())};
    for (auto word = words.begin() + 1; word != words.end(); ++word) {
        const auto takeValue = [&] {
            if (word + 1 == words.end())
                throw std::invalid_argument(std::string(*word) + " needs a value");
            // Moves the loop's own iterator, so the loop goes on behind the value. If an option is
            // repeated, the last one counts.
            return *++word;
        };
        if (*word == "--floor")
            run.floor = true;
        else if (*word == "--out")
            run.folder = takeValue();
        else if (*word == "--times")
            run.factor = parseCount(takeValue());
        else if (*word == "--frames")
            run.numFrames = parseCount(takeValue());
        else
            throw std::invalid_argument("There is no option '" + std::string(*word) + "'; see --help");
    }
    return run;
}

void execute(const std::vector<std::string_view>& words) {
    std::cout << std::fixed << std::setprecision(2);
    if (words.empty() || words.front() == "--help") {
        std::cout << usage;
    } else if (words.front() == "--list") {
        for (const Workload& workload : allWorkloads())
            std::cout << workload.name << '\n';
    } else if (words.front() == "rest") {
        const Rest rest = measureRest();
        std::cout << rest.idleMs << ' ' << rest.waitingMs << '\n';
    } else {
        const Measures measures = measure(parseRun(words));
        std::cout << measures.firstMs << ' ' << measures.steadyMs << ' ' << measures.peakMib << '\n';
    }
}

} // namespace
} // namespace bench

int main(int argc, char** argv) try {
    // A frame that went wrong may have been quick, so any report fails the run.
    bool reported = false;
    const services::ReportHandler handler([&](const services::Report& report) {
        std::cerr << "vantor-bench: " << report << '\n';
        reported = true;
    });
    bench::execute({argv + 1, argv + argc});
    // The numbers may already be printed by now, so a script has to look at the exit code too.
    return reported ? EXIT_FAILURE : EXIT_SUCCESS;
} catch (const std::exception& error) {
    std::cerr << "vantor-bench: " << error.what() << '\n';
    return EXIT_FAILURE;
}
