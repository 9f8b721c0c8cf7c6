#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace test {

/// For settings that are read once per process. Runs the current test again in a process with these
/// variables, fails if that run does, and answers true; in that process it answers false.
///
///     if (rerunWith({{"MESA_GL_VERSION_OVERRIDE", "2.0"}}))
///         return;
///
/// `launcher` goes before the command, as in "xvfb-run -a".
[[nodiscard]] bool rerunWith(const std::map<std::string, std::string>& environment,
                             const std::string& launcher = "");

struct CommandResult {
    int exitCode;
    std::string output; ///< standard output and standard error
};
CommandResult runCommand(const std::string& command);

/// A new folder, removed with all it holds.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    std::string operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

std::string readFile(const std::string& path);

} // namespace test
