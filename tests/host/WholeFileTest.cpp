/*
 * Checks that a file is replaced as a whole or not at all, and that its links, permissions and
 * owner survive as far as they can. The tests write through `writePng` and
 * `services::writeWholeFile`, which takes either the bytes or a function that writes to a name it
 * is given. What would change the test process itself, such as another user or a hidden /proc,
 * runs in a forked child that answers through a pipe. The `write` defined here lets a test dictate
 * the system's next answers.
 */
#include "services/WholeFile.h"

#include "cairo/Png.h"
#include "support/Process.h"
#include "support/SmallDisk.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <random>
#include <thread>

/// What the system's `write` answers next on this thread, in place of writing: a result and an error.
thread_local std::vector<std::pair<ssize_t, int>> nextWriteAnswers;

// Stands in for the C library's function of the same name. With no answers queued it passes the
// call on, so other tests write as usual.
extern "C" ssize_t write(int descriptor, const void* bytes, size_t size) {
    // RTLD_NEXT finds the definition that follows this one; a plain call to `write` would come
    // back here without end.
    static const auto systemWrite =
        reinterpret_cast<ssize_t (*)(int, const void*, size_t)>(dlsym(RTLD_NEXT, "write"));
    if (nextWriteAnswers.empty())
        return systemWrite(descriptor, bytes, size);
    const auto [result, error] = nextWriteAnswers.front();
    // Each answer serves one call, after which real writing resumes.
    nextWriteAnswers.erase(nextWriteAnswers.begin());
    errno = error;
    return result;
}

namespace {

using gui_objects::Image;
using gui_objects::readPng;
using gui_objects::writePng;
using testing::ElementsAre;
using testing::UnorderedElementsAre;
namespace fs = std::filesystem;

/// Of pixels that do not compress, so that its file is large and slow to write.
Image makeNoise(int side, unsigned seed) {
    // The same side and seed give the same picture, so a test can make it again and compare. The
    // braces around the three bytes fix the order in which they are drawn.
    Image image(side, side);
    std::minstd_rand random(seed);
    const auto byte = [&] { return static_cast<std::uint8_t>(random()); };
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.at(x, y) = {byte(), byte(), byte()};
    return image;
}

// The order of the names is unspecified, so tests that expect several compare them without order.
std::vector<std::string> listFolder(const std::string& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename());
    return names;
}

// Catches only `std::runtime_error`; any other exception goes on to the caller.
std::string describeFailure(const std::function<void()>& write) {
    try {
        write();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "no failure";
}

// In some tests this is the picture that must survive, in others the one that must replace
// another.
const Image former = makeNoise(16, 1);

/// Runs `act` in a child process, which may change what this one must keep, and gives what it answers, or
/// what it threw.
std::string inChild(const std::function<std::string()>& act) {
    std::array<int, 2> answer{};
    if (pipe(answer.data()) != 0)
        return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        // The child only writes and the parent only reads, so each closes the end that it does not
        // use.
        close(answer[0]);
        std::string text;
        try {
            // An exception cannot cross to the parent process, so its message goes through the
            // pipe as text.
            text = act();
        } catch (const std::exception& error) {
            text = std::string("threw: ") + error.what();
        }
        (void)!write(answer[1], text.data(), text.size());
        // Leaves without running destructors or exit handlers, so the child does not clean up
        // folders that the parent's test still uses.
        _exit(0);
    }
    // While the parent held this end open, the loop below would never see the end of the answer.
    close(answer[1]);
    std::string text;
    std::array<char, 256> buffer{};
    // Reads to the end before waiting: a child with more text than the pipe holds would otherwise
    // block, and the parent with it.
    for (ssize_t read = 0; (read = ::read(answer[0], buffer.data(), buffer.size())) > 0;)
        text.append(buffer.data(), static_cast<std::size_t>(read));
    close(answer[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A child that crashed or was killed has its partial text discarded.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : "the child died";
}

// Callers compare the outcome with this text, to skip the test where the process lacks the rights.
constexpr const char* cannotChangeUser = "cannot change user";

struct User {
    uid_t id;
    gid_t group;
    std::vector<gid_t> otherGroups;
};

std::string asUser(const User& user, const std::function<std::string()>& act) {
    return inChild([&] {
        // The order matters: once the user is changed, the process may no longer set its groups.
        // Setting the real, effective and saved ids together leaves no way back to the former
        // user.
        if (setgroups(user.otherGroups.size(), user.otherGroups.data()) != 0 ||
            setresgid(user.group, user.group, user.group) != 0 || setresuid(user.id, user.id, user.id) != 0)
            return std::string(cannotChangeUser);
        return act();
    });
}

const User someone{1001, 1001, {}};

/// A folder that anyone may write in.
struct SharedFolder : test::TemporaryFolder {
    // Sets the mode explicitly, because the umask could take bits away when a folder is created.
    explicit SharedFolder(mode_t mode = 0777) { chmod((*this / "").c_str(), mode); }
};

/// Writes a file and further ones beside it, named after it, as some scene writers do.
void writeWithMaterials(const fs::path& name) {
    // Given "s.obj", this also makes "s.mtl" in the same folder.
    std::ofstream(name) << "scene";
    std::ofstream(fs::path(name).replace_extension(".mtl")) << "materials";
}

TEST(WholeFile, AKilledWriteLeavesTheFormerPictureOrTheNewOneAndNothingElse) {
    // Large enough that a signal is likely to arrive in the middle of a write.
    const Image next = makeNoise(1000, 2);
    for (const int signal : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(strsignal(signal));
        const test::TemporaryFolder folder;
        const std::string path = folder / "chart.png";
        writePng(former, path);

        // Through this pipe the child tells that it is running, so the pause below does not start
        // too early.
        std::array<int, 2> started{};
        ASSERT_EQ(pipe(started.data()), 0);
        const pid_t child = fork();
        if (child == 0) {
            (void)!write(started[1], "", 1);
            // Replaces the same file until the signal ends the process; the child never gets past
            // this loop.
            for (;;)
                writePng(next, path);
        }
        char byte = 0;
        ASSERT_EQ(read(started[0], &byte, 1), 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        kill(child, signal);
        // The child must be gone before the file is examined, or it could still be changing it.
        waitpid(child, nullptr, 0);
        close(started[0]);
        close(started[1]);

        const Image written = readPng(path);
        // Either picture is right, since the signal may fall before or after the replacement; a
        // half-written file is neither.
        EXPECT_TRUE(written == former || written == next);
        EXPECT_THAT(listFolder(folder / ""), ElementsAre("chart.png"));
    }
}

TEST(WholeFile, APictureThatFindsNoRoomLeavesTheFormerOneAndSaysWhy) {
    // The new picture holds 300 * 300 * 3 = 270000 bytes of noise, far more than these 65536; the
    // former one holds 768.
    const test::SmallDisk disk(64 * 1024);
    const std::string path = disk / "chart.png";
    writePng(former, path);

    disk.fill([&] {
        EXPECT_EQ(describeFailure([&] { writePng(makeNoise(300, 2), path); }),
                  "Cannot write " + path + ": " + disk.getReason());
    });
    // Checked once the failure is over: the old file is intact and no partial one lies beside it.
    EXPECT_EQ(readPng(path), former);
    EXPECT_THAT(listFolder(disk / ""), ElementsAre("chart.png"));
}

TEST(WholeFile, AWriteThatCannotBeDoneSaysWhy) {
    const test::TemporaryFolder folder;
    fs::create_directory(folder / "folder.png");
    // One name belongs to a folder, the other lies in a folder that does not exist. Both messages
    // must carry the name asked for.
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
    // The target is relative, so it has to be resolved from the link's own folder.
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
    // This is 0640. A replacement made with default permissions would show up as a difference.
    constexpr auto permissions = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(path, permissions);

    writePng(former, path);
    EXPECT_EQ(fs::status(path).permissions(), permissions);
}

TEST(WholeFile, TheProgramsOwnFilesAreWrittenWhereTheyAre) {
    const test::TemporaryFolder folder;
    const std::string path = folder / "out.png";
    // Stays open across the write, so that the open file can be compared with the one that bears
    // the name afterwards.
    const int file = open(path.c_str(), O_RDWR | O_CREAT, 0600);
    std::array<int, 2> pipe{};
    ASSERT_EQ(::pipe(pipe.data()), 0);

    // These names lead to what is already open. The small picture fits into the pipe's buffer, so
    // writing does not block although nobody reads yet.
    for (const int opened : {file, pipe[1]})
        writePng(former, "/proc/self/fd/" + std::to_string(opened));
    struct stat named {
    }, open{};
    fstat(file, &open);
    stat(path.c_str(), &named);
    // Equal inode numbers show that it is the same file, not a new one under the same name.
    EXPECT_EQ(named.st_ino, open.st_ino) << "the file was replaced";
    EXPECT_EQ(readPng(path), former);
    const std::string png = test::readFile(path);
    std::string piped(png.size(), '\0');
    EXPECT_EQ(read(pipe[0], piped.data(), piped.size()), static_cast<ssize_t>(png.size()));
    EXPECT_EQ(piped, png);
    for (const int opened : {file, pipe[0], pipe[1]})
        close(opened);
}

TEST(WholeFile, TheProgramsOwnFilesAreWrittenThroughTheirDescriptorsAsTheyStand) {
    const test::TemporaryFolder folder;
    const std::string path = folder / "log";
    const int log = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::string descriptor = std::to_string(log);
    fs::create_symlink("/dev/fd/" + descriptor, folder / "link.png");
    std::string expected = "header\n";
    // Moves the descriptor to offset 7. What follows must be added there; opening the file afresh
    // and writing from its start would destroy the header.
    ASSERT_EQ(write(log, expected.data(), expected.size()), static_cast<ssize_t>(expected.size()));

    for (const std::string& name :
         {"/proc/self/fd/" + descriptor, "/dev/fd/" + descriptor, folder / "link.png"}) {
        services::writeWholeFile(name, name + "\n");
        expected += name + "\n";
    }
    // Here the function opens the name itself, and its output must still land after the earlier
    // lines.
    services::writeWholeFile(folder / "link.png",
                             [](const fs::path& name) { std::ofstream(name) << "scene\n"; });
    expected += "scene\n";
    EXPECT_EQ(test::readFile(path), expected);
    EXPECT_THAT(listFolder(folder / ""), UnorderedElementsAre("log", "link.png"));
    close(log);
}

TEST(WholeFile, NamesAsLongAsTheFileSystemAllowsAreWritten) {
    const test::TemporaryFolder folder;
    // A file name may commonly have up to 255 bytes, so a temporary name formed by adding to this
    // one would be refused. 248 leaves seven bytes to spare.
    for (const std::size_t length : {248, 255}) {
        const std::string path = folder / (std::string(length - 4, 'n') + ".png");
        writePng(makeNoise(16, 2), path);
        services::writeWholeFile(path, [](const fs::path& name) { writePng(former, name); });
        EXPECT_EQ(readPng(path), former);
    }
    // One file for each length, and no temporary ones.
    EXPECT_THAT(listFolder(folder / ""), testing::SizeIs(2));
}

struct Ownership {
    uid_t owner;
    gid_t group;
    mode_t mode;
    friend bool operator==(const Ownership&, const Ownership&) = default;
    // Prints the mode in octal, as in "1000:1002 06664", and turns the stream back to decimal,
    // since the setting would stick.
    friend std::ostream& operator<<(std::ostream& out, const Ownership& o) {
        return out << o.owner << ':' << o.group << " 0" << std::oct << o.mode << std::dec;
    }
};

Ownership readOwnership(const std::string& path) {
    struct stat status {};
    stat(path.c_str(), &status);
    // The mask drops the file type and keeps the permissions together with the set-ID and sticky
    // bits.
    return {status.st_uid, status.st_gid, status.st_mode & 07777};
}

TEST(WholeFile, TheOwnerTheGroupAndTheWholeModeStayWhereTheWriterMayKeepThem) {
    // Root can keep everything. A writer who belongs to group 1002 keeps the group and its
    // set-group-ID bit: 06664 becomes 02664. One who does not belong to it loses both the group
    // and the bit: 02666 becomes 0666.
    const struct {
        User writer;
        Ownership before, after;
    } cases[] = {
        {{0, 0, {}}, {1000, 1000, 04755}, {1000, 1000, 04755}},
        // Set-user-ID would now be the writer's.
        {{1001, 1001, {1002}}, {1000, 1002, 06664}, {1001, 1002, 02664}},
        {someone, {1000, 1002, 02666}, {1001, 1001, 0666}},
    };
    // Both ways of writing, from bytes and through a function, must come to the same ownership.
    const std::function<void(const std::string&)> writers[] = {
        [](const std::string& path) { writePng(former, path); },
        [](const std::string& path) {
            services::writeWholeFile(path, [](const fs::path& name) { writePng(former, name); });
        },
    };
    for (const auto& [writer, before, after] : cases)
        for (const auto& write : writers) {
            const SharedFolder folder;
            const std::string path = folder / "chart.png";
            writePng(makeNoise(16, 2), path);
            ASSERT_EQ(chown(path.c_str(), before.owner, before.group), 0);
            // Follows `chown`, which may clear the set-ID bits.
            ASSERT_EQ(chmod(path.c_str(), before.mode), 0);
            const std::string outcome = asUser(writer, [&] {
                write(path);
                return std::string();
            });
            if (outcome == cannotChangeUser)
                GTEST_SKIP() << outcome;
            EXPECT_EQ(outcome, "");
            EXPECT_EQ(readOwnership(path), after) << "from " << before;
            EXPECT_EQ(readPng(path), former);
        }
}

/// As in a chroot or a sandbox.
TEST(WholeFile, IsWrittenWithoutTheProcFileSystem) {
    const test::TemporaryFolder folder;
    const test::SmallDisk disk(64 * 1024);
    const std::string path = folder / "chart.png";
    const std::string onDisk = disk / "chart.png";
    writePng(makeNoise(16, 2), path);
    writePng(former, onDisk);

    const std::string outcome = inChild([&] {
        // Gives the child its own mounts and makes them private, so that the empty file system
        // laid over /proc is not seen outside it.
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("none", "/proc", "tmpfs", 0, nullptr) != 0)
            return std::string("cannot hide it");
        writePng(former, path);
        std::string failure;
        // One child tries both outcomes: the write above succeeds, this one runs out of room and
        // must still find its reason without /proc.
        disk.fill([&] { failure = describeFailure([&] { writePng(makeNoise(300, 2), onDisk); }); });
        return failure;
    });
    if (outcome == "cannot hide it")
        GTEST_SKIP() << outcome;
    EXPECT_EQ(outcome, "Cannot write " + onDisk + ": " + disk.getReason());
    EXPECT_EQ(readPng(path), former);
    EXPECT_EQ(readPng(onDisk), former);
    EXPECT_THAT(listFolder(folder / ""), ElementsAre("chart.png"));
    EXPECT_THAT(listFolder(disk / ""), ElementsAre("chart.png"));
}

TEST(WholeFile, AWritersFurtherFilesLandBesideTheNameThatALinkHas) {
    const test::TemporaryFolder folder;
    const test::SmallDisk disk(1024 * 1024);
    // The second target lies on a disk of its own, and a file cannot be renamed from one file
    // system to another.
    for (const std::string& real : {folder / "real", disk / "real"}) {
        SCOPED_TRACE(real);
        const test::TemporaryFolder out;
        fs::create_directories(real);
        std::ofstream(real + "/s.obj") << "former scene";
        fs::create_symlink(real + "/s.obj", out / "s.obj");

        services::writeWholeFile(out / "s.obj", writeWithMaterials);
        EXPECT_TRUE(fs::is_symlink(out / "s.obj"));
        EXPECT_EQ(test::readFile(out / "s.obj"), "scene");
        EXPECT_EQ(test::readFile(out / "s.mtl"), "materials");
        // The scene goes to where the link leads, but the materials stay beside the link, so only
        // one file is here.
        EXPECT_THAT(listFolder(real), ElementsAre("s.obj"));
        EXPECT_THAT(listFolder(out / ""), UnorderedElementsAre("s.obj", "s.mtl"));
    }
}

TEST(WholeFile, WhenOneFileCannotTakeItsNameNoneDoes) {
    // In a shared folder, only the owner of a file may replace it, although others may write it.
    const SharedFolder folder(01777);
    std::ofstream(folder / "s.obj") << "former scene";
    chmod((folder / "s.obj").c_str(), 0666);
    std::ofstream(folder / "s.mtl") << "former materials";
    // `someone` could replace this file but not the scene, which has another owner. Both must
    // therefore stay as they were, or old and new would be mixed.
    chown((folder / "s.mtl").c_str(), someone.id, someone.group);

    const std::string outcome = asUser(someone, [&] {
        return describeFailure([&] { services::writeWholeFile(folder / "s.obj", writeWithMaterials); });
    });
    if (outcome == cannotChangeUser)
        GTEST_SKIP() << outcome;
    EXPECT_EQ(outcome, "Cannot write " + folder / "s.obj" + ": " + std::strerror(EPERM));
    EXPECT_EQ(test::readFile(folder / "s.obj"), "former scene");
    EXPECT_EQ(test::readFile(folder / "s.mtl"), "former materials");
    EXPECT_THAT(listFolder(folder / ""), UnorderedElementsAre("s.obj", "s.mtl"));
}

TEST(WholeFile, FailuresNameTheFileAskedForAndAFolderThatIsLeftBehind) {
    // Both writers make their temporary folder impossible to remove: the first fills a folder and
    // makes it read-only, the second takes all rights from the folder it was given. The first also
    // throws, and its own message must come before the one about the remains.
    const struct {
        std::function<void(const fs::path& name)> write;
        std::function<std::string(const std::string& path)> failure;
    } cases[] = {
        {[](const fs::path& name) {
             writeWithMaterials(name);
             fs::create_directory(name.parent_path() / "textures");
             std::ofstream(name.parent_path() / "textures/wood.png") << "wood";
             chmod((name.parent_path() / "textures").c_str(), 0500);
             throw std::runtime_error("The writer gave up");
         },
         [](const std::string&) { return "The writer gave up"; }},
        {[](const fs::path& name) {
             writeWithMaterials(name);
             chmod(name.parent_path().c_str(), 0);
         },
         [](const std::string& path) { return "Cannot write " + path + ": " + std::strerror(EACCES); }},
    };
    for (const auto& [write, failure] : cases) {
        const SharedFolder folder;
        const std::string path = folder / "s.obj";
        const std::string outcome =
            asUser(someone, [&] { return describeFailure([&] { services::writeWholeFile(path, write); }); });
        if (outcome == cannotChangeUser)
            GTEST_SKIP() << outcome;
        // The message has three parts: what went wrong, the folder that remains beside the target,
        // and why it could not be removed.
        EXPECT_THAT(outcome, testing::StartsWith(failure(path) + "; " + folder / ".s.obj."));
        EXPECT_THAT(outcome, testing::EndsWith(" is left behind: " + std::string(std::strerror(EACCES))));
        EXPECT_THAT(listFolder(folder / ""), testing::SizeIs(1)) << "the folder left behind";
    }
}

TEST(WholeFile, AWriteIsTriedAgainWhenInterruptedAndFailsWhenTheSystemTakesNothing) {
    const test::TemporaryFolder folder;
    const std::string path = folder / "chart.png";
    // An interrupted call is simply repeated. A result of 0 has to end in an error, because
    // repeating it might never finish.
    const struct {
        std::pair<ssize_t, int> answer;
        std::string failure;
    } cases[] = {{{-1, EINTR}, "no failure"},
                 {{0, 0}, "Cannot write " + path + ": the system takes none of the bytes"}};
    for (const auto& [answer, failure] : cases) {
        services::writeWholeFile(path, "former");
        // Queued only after the former text is written, which would otherwise use up the answer.
        nextWriteAnswers = {answer};
        EXPECT_EQ(describeFailure([&] { services::writeWholeFile(path, "next"); }), failure);
        // An answer that was not used must not reach the writes of the next case.
        nextWriteAnswers.clear();
        EXPECT_EQ(test::readFile(path), failure == "no failure" ? "next" : "former");
        EXPECT_THAT(listFolder(folder / ""), ElementsAre("chart.png"));
    }
}

} // namespace
