#include "cairo/Png.h"
#include "support/Process.h"
#include "support/SmallDisk.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <random>
#include <thread>

namespace {

using gui_objects::Image;
using gui_objects::readPng;
using gui_objects::writePng;
using testing::ElementsAre;
using testing::UnorderedElementsAre;
namespace fs = std::filesystem;

/// Of pixels that do not compress, so that its file is large and slow to write.
Image makeNoise(int side, unsigned seed) {
    Image image(side, side);
    std::minstd_rand random(seed);
    const auto byte = [&] { return static_cast<std::uint8_t>(random()); };
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.at(x, y) = {byte(), byte(), byte()};
    return image;
}

std::vector<std::string> listFolder(const std::string& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename());
    return names;
}

std::string describeFailure(const std::function<void()>& write) {
    try {
        write();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "no failure";
}

const Image former = makeNoise(16, 1);

TEST(WholeFile, AKilledWriteLeavesTheFormerPictureOrTheNewOneAndNothingElse) {
    const Image next = makeNoise(1000, 2);
    for (const int signal : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(strsignal(signal));
        const test::TemporaryFolder folder;
        const std::string path = folder / "chart.png";
        writePng(former, path);

        std::array<int, 2> started{};
        ASSERT_EQ(pipe(started.data()), 0);
        const pid_t child = fork();
        if (child == 0) {
            (void)!write(started[1], "", 1);
            for (;;)
                writePng(next, path);
        }
        char byte = 0;
        ASSERT_EQ(read(started[0], &byte, 1), 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        kill(child, signal);
        waitpid(child, nullptr, 0);
        close(started[0]);
        close(started[1]);

        const Image written = readPng(path);
        EXPECT_TRUE(written == former || written == next);
        EXPECT_THAT(listFolder(folder / ""), ElementsAre("chart.png"));
    }
}

TEST(WholeFile, APictureThatFindsNoRoomLeavesTheFormerOneAndSaysWhy) {
    const test::SmallDisk disk(64 * 1024);
    const std::string path = disk / "chart.png";
    writePng(former, path);

    disk.fill([&] {
        EXPECT_EQ(describeFailure([&] { writePng(makeNoise(300, 2), path); }),
                  "Cannot write " + path + ": " + disk.getReason());
    });
    EXPECT_EQ(readPng(path), former);
    EXPECT_THAT(listFolder(disk / ""), ElementsAre("chart.png"));
}

TEST(WholeFile, AWriteThatCannotBeDoneSaysWhy) {
    const test::TemporaryFolder folder;
    fs::create_directory(folder / "folder.png");
    const struct {
        std::string name;
        int error;
    } cases[] = {{"folder.png", EISDIR}, {"missing/chart.png", ENOENT}};
    for (const auto& [name, error] : cases)
        EXPECT_EQ(describeFailure([&] { writePng(former, folder / name); }),
                  "Cannot write " + folder / name + ": " + std::strerror(error));
    EXPECT_TRUE(fs::is_empty(folder / "folder.png"));
    EXPECT_THAT(listFolder(folder / ""), ElementsAre("folder.png"));
}

TEST(WholeFile, ALinkStaysAndLeadsToTheNewPicture) {
    const test::TemporaryFolder folder;
    writePng(makeNoise(16, 2), folder / "real.png");
    fs::create_symlink("real.png", folder / "link.png");

    writePng(former, folder / "link.png");
    EXPECT_TRUE(fs::is_symlink(folder / "link.png"));
    EXPECT_EQ(readPng(folder / "real.png"), former);
    EXPECT_THAT(listFolder(folder / ""), UnorderedElementsAre("link.png", "real.png"));
}

TEST(WholeFile, ThePermissionsStay) {
    const test::TemporaryFolder folder;
    const std::string path = folder / "chart.png";
    writePng(former, path);
    constexpr auto permissions = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(path, permissions);

    writePng(former, path);
    EXPECT_EQ(fs::status(path).permissions(), permissions);
}

TEST(WholeFile, TheProgramsOwnFilesAreWrittenWhereTheyAre) {
    const test::TemporaryFolder folder;
    const std::string path = folder / "out.png";
    const int file = open(path.c_str(), O_RDWR | O_CREAT, 0600);
    std::array<int, 2> pipe{};
    ASSERT_EQ(::pipe(pipe.data()), 0);

    for (const int opened : {file, pipe[1]})
        writePng(former, "/proc/self/fd/" + std::to_string(opened));
    struct stat named {
    }, open{};
    fstat(file, &open);
    stat(path.c_str(), &named);
    EXPECT_EQ(named.st_ino, open.st_ino) << "the file was replaced";
    EXPECT_EQ(readPng(path), former);
    const std::string png = test::readFile(path);
    std::string piped(png.size(), '\0');
    EXPECT_EQ(read(pipe[0], piped.data(), piped.size()), static_cast<ssize_t>(png.size()));
    EXPECT_EQ(piped, png);
    for (const int opened : {file, pipe[0], pipe[1]})
        close(opened);
}

} // namespace
