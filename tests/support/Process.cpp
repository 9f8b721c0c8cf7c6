/*
 * Runs shell commands and looks after temporary files for tests. rerunWith builds a command that
 * starts this same program for one test, and runCommand executes it and gathers its output. A
 * marker in the environment tells the second process that it is the rerun, which keeps it from
 * starting a third.
 */
#include "support/Process.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace test {

bool rerunWith(const std::map<std::string, std::string>& environment, const std::string& launcher) {
    constexpr const char* marker = "VANTOR_TEST_RERUN";
    if (std::getenv(marker))
        return false;

    const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
    std::string command = std::string(marker) + "=1 ";
    for (const auto& [name, value] : environment)
        command += name + "='" + value + "' ";
    // The link is resolved here because in the shell or the launcher /proc/self/exe would name
    // that program instead.
    command += launcher + " '" + std::filesystem::read_symlink("/proc/self/exe").string() +
               "' --gtest_filter=" + test.test_suite_name() + '.' + test.name();

    const CommandResult result = runCommand(command);
    std::fputs(result.output.c_str(), stdout); // CTest looks there for warnings
    // A filter that matches no test also exits with 0, and a skipped test isn't counted as passed,
    // so the output must show one that passed.
    EXPECT_TRUE(result.exitCode == 0 && result.output.find("[  PASSED  ] 1 test") != std::string::npos);
    return true;
}

CommandResult runCommand(const std::string& command) {
    std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        throw std::runtime_error("Cannot run " + command);
    std::string output;
    // An int keeps EOF apart from the byte 255.
    for (int character = 0; (character = std::fgetc(pipe)) != EOF;)
        output += static_cast<char>(character);
    const int status = pclose(pipe);
    // A shell ended by a signal has no exit code and gives -1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TemporaryFolder::TemporaryFolder() {
    std::string pattern = testing::TempDir() + "vantor-XXXXXX";
    // mkdtemp replaces the X's in place, so the pattern then holds the real name.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("Cannot make " + pattern);
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    // With an error code remove_all doesn't throw on file errors, which would end the process in a
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string readFile(const std::string& path) {
    // A file that can't be opened gives an empty string, just as an empty one does.
    std::ostringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
}

} // namespace test
