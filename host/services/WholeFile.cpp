#include "services/WholeFile.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace services {
namespace {

namespace fs = std::filesystem;

/// Errors name the file that was asked for, whichever file they arose in.
[[noreturn]] void fail(const fs::path& name, int error = errno) {
    throw std::system_error(error, std::generic_category(), "Cannot write " + name.string());
}

class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor() {
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return descriptor_; }
    explicit operator bool() const { return descriptor_ >= 0; }

    /// A file system may tell of a failed write only here.
    void close(const fs::path& name) {
        if (::close(std::exchange(descriptor_, -1)) != 0)
            fail(name);
    }

private:
    int descriptor_;
};

void writeAll(int file, std::string_view bytes, const fs::path& name) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(file, bytes.data(), bytes.size());
        if (written > 0)
            bytes.remove_prefix(static_cast<std::size_t>(written));
        else if (written == 0)
            throw std::runtime_error("Cannot write " + name.string() +
                                     ": the system takes none of the bytes");
        else if (errno != EINTR)
            fail(name);
    }
}

std::string readAll(const fs::path& file, const fs::path& name) {
    const Descriptor opened(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!opened)
        fail(name);
    std::string bytes;
    std::array<char, 1 << 16> buffer{};
    for (;;) {
        const ssize_t read = ::read(opened.get(), buffer.data(), buffer.size());
        if (read == 0)
            return bytes;
        if (read > 0)
            bytes.append(buffer.data(), static_cast<std::size_t>(read));
        else if (errno != EINTR)
            fail(name);
    }
}

constexpr mode_t allowedByUmask = 0666;

fs::path folderOf(const fs::path& file) {
    return file.parent_path().empty() ? "." : file.parent_path();
}

void writeDirectly(const fs::path& name, std::string_view bytes) {
    Descriptor file(::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, allowedByUmask));
    if (!file)
        fail(name);
    writeAll(file.get(), bytes, name);
    file.close(name);
}

/// Gives `make` hidden names in the folder until one is free, and answers `make`'s error, or 0 with the
/// name in `made`. The name is no longer than a file system allows, however long the file's is. `make`
/// answers 0 or an error, EEXIST for a name that is taken.
int makeHidden(const fs::path& folder, const fs::path& file, const std::function<int(const fs::path&)>& make,
               fs::path& made) {
    constexpr std::size_t suffix = 6;
    const std::string stem = "." + file.filename().string().substr(0, NAME_MAX - suffix - 2) + ".";
    constexpr std::string_view letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::minstd_rand random(std::random_device{}());
    for (;;) {
        std::string hidden = stem;
        for (std::size_t i = 0; i < suffix; ++i)
            hidden += letters[random() % letters.size()];
        made = folder / hidden;
        if (const int error = make(made); error != EEXIST)
            return error;
    }
}

int orError(int result) {
    return result == 0 ? 0 : errno;
}

/// Answers the descriptor of a new hidden file in the folder, and its name in `hidden`.
int createHidden(const fs::path& folder, const fs::path& file, fs::path& hidden, const fs::path& name) {
    int created = -1;
    if (const int error = makeHidden(
            folder, file,
            [&](const fs::path& candidate) {
                created = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, allowedByUmask);
                return created >= 0 ? 0 : errno;
            },
            hidden))
        fail(name, error);
    return created;
}

fs::path makeHiddenFolder(const fs::path& folder, const fs::path& name) {
    fs::path made;
    if (const int error = makeHidden(
            folder, name, [](const fs::path& candidate) { return orError(::mkdir(candidate.c_str(), 0700)); },
            made))
        fail(name, error);
    return made;
}

/// What a write to a name comes to.
struct Target {
    enum class Kind {
        File,       ///< a regular file, or none yet, which is replaced whole
        Stream,     ///< a device, a pipe or the like, or another program's open file, which is written
        Descriptor, ///< one of the program's open files, such as its standard output, written as it stands
    };
    Kind kind = Kind::File;
    fs::path file;                     ///< with its links followed
    std::optional<struct stat> former; ///< of the file that is replaced
    int descriptor = -1;
};

/// A link in that file system names an open file of some program.
bool namesOpenFile(const fs::path& link) {
    struct statfs system {};
    return ::statfs(folderOf(link).c_str(), &system) == 0 && system.f_type == PROC_SUPER_MAGIC;
}

/// The number of the program's descriptor that such a link stands for, if it stands for one.
std::optional<int> findOwnDescriptor(const fs::path& link) {
    const std::string number = link.filename();
    int descriptor = -1;
    const char* const end = number.data() + number.size();
    struct stat named {
    }, open{};
    if (std::from_chars(number.data(), end, descriptor).ptr != end || ::stat(link.c_str(), &named) != 0 ||
        ::fstat(descriptor, &open) != 0 || named.st_dev != open.st_dev || named.st_ino != open.st_ino)
        return std::nullopt;
    return descriptor;
}

Target findTarget(const fs::path& name) {
    constexpr int maxLinks = 40; // as the system follows
    fs::path path = name;
    for (int links = 0;; ++links) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0) {
            if (errno != ENOENT)
                fail(name);
            return {Target::Kind::File, path};
        }
        if (S_ISDIR(status.st_mode))
            fail(name, EISDIR);
        if (S_ISREG(status.st_mode)) {
            // A file that may not be written must not be replaced either.
            if (::access(path.c_str(), W_OK) != 0)
                fail(name);
            return {Target::Kind::File, path, status};
        }
        if (!S_ISLNK(status.st_mode))
            return {Target::Kind::Stream, name};
        if (namesOpenFile(path)) {
            const std::optional<int> descriptor = findOwnDescriptor(path);
            return descriptor ? Target{Target::Kind::Descriptor, path, {}, *descriptor}
                              : Target{Target::Kind::Stream, name};
        }
        if (links == maxLinks)
            fail(name, ELOOP);
        std::error_code error;
        const fs::path leadsTo = fs::read_symlink(path, error);
        if (error)
            fail(name, error.value());
        path = path.parent_path() / leadsTo;
    }
}

/// Only root may give a file to another owner, and only a member of a group to that group. Set-user-ID and
/// set-group-ID stay only with the owner and the group that they were set for.
void keepOwnerAndMode(int file, const std::optional<struct stat>& former, const fs::path& name) {
    if (!former)
        return;
    const bool isOwnerKept = ::fchown(file, former->st_uid, former->st_gid) == 0;
    const bool isGroupKept = isOwnerKept || ::fchown(file, static_cast<uid_t>(-1), former->st_gid) == 0;
    constexpr mode_t wholeMode = 07777;
    mode_t mode = former->st_mode & wholeMode;
    if (!isOwnerKept)
        mode &= ~S_ISUID;
    if (!isGroupKept)
        mode &= ~S_ISGID;
    if (::fchmod(file, mode) != 0)
        fail(name);
}

void writeHidden(const Target& target, const fs::path& name, std::string_view bytes) {
    fs::path hidden;
    Descriptor file(createHidden(folderOf(target.file), target.file, hidden, name));
    try {
        writeAll(file.get(), bytes, name);
        keepOwnerAndMode(file.get(), target.former, name);
        if (::fsync(file.get()) != 0)
            fail(name);
        file.close(name);
        if (::rename(hidden.c_str(), target.file.c_str()) != 0)
            fail(name);
    } catch (...) {
        ::unlink(hidden.c_str());
        throw;
    }
}

/// Until it has a name, which it has only for as long as a rename takes, not even a killed process leaves
/// a piece behind. Answers false where that cannot be done.
bool writeNameless(const Target& target, const fs::path& name, std::string_view bytes) {
    const fs::path folder = folderOf(target.file);
    const Descriptor file(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, allowedByUmask));
    // An older system takes the flag for a plain open of the folder.
    if (!file && (errno == EOPNOTSUPP || errno == EISDIR))
        return false;
    if (!file)
        fail(name);
    writeAll(file.get(), bytes, name);
    keepOwnerAndMode(file.get(), target.former, name);
    if (::fsync(file.get()) != 0)
        fail(name);

    // Without the proc file system, as in some sandboxes, it cannot be linked.
    const std::string opened = "/proc/self/fd/" + std::to_string(file.get());
    fs::path hidden;
    const auto link = [&](const fs::path& candidate) {
        return orError(::linkat(AT_FDCWD, opened.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW));
    };
    if (makeHidden(folder, target.file, link, hidden) != 0)
        return false;
    if (::rename(hidden.c_str(), target.file.c_str()) != 0) {
        const int error = errno;
        ::unlink(hidden.c_str());
        fail(name, error);
    }
    return true;
}

/// Gives files their names, all of them or none: until it is kept, each name gets back what it had.
class Placement {
public:
    explicit Placement(const fs::path& name) : name_(name) {}
    ~Placement() {
        if (!isKept_)
            undo();
        for (const fs::path& copy : copies_)
            ::unlink(copy.c_str());
    }
    Placement(const Placement&) = delete;
    Placement& operator=(const Placement&) = delete;

    void move(const fs::path& from, const fs::path& to) {
        struct stat existing {
        }, moved{};
        const bool exists = ::lstat(to.c_str(), &existing) == 0;
        if (exists && S_ISDIR(existing.st_mode))
            fail(name_, EISDIR);
        if (exists && ::lstat(from.c_str(), &moved) == 0 && S_ISDIR(moved.st_mode))
            fail(name_, ENOTDIR);
        fs::path source = from;
        for (;;) {
            if (exists && ::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0)
                return moves_.push_back({source, to, true});
            if (!exists && ::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
                return moves_.push_back({source, to, false});
            if (errno == EXDEV && source == from) {
                source = copyBeside(from, to);
                continue;
            }
            // A file system that cannot swap two names cannot give the former file back either.
            if (errno == EINVAL && ::rename(source.c_str(), to.c_str()) == 0)
                return;
            fail(name_);
        }
    }

    void keep() { isKept_ = true; }

private:
    struct Move {
        fs::path from, to;
        bool isExchange;
    };

    /// The copy lies on the file system of `to`, where a rename can give it its name.
    fs::path copyBeside(const fs::path& from, const fs::path& to) {
        const std::string bytes = readAll(from, name_);
        Descriptor file(createHidden(folderOf(to), to, copies_.emplace_back(), name_));
        writeAll(file.get(), bytes, name_);
        if (::fsync(file.get()) != 0)
            fail(name_);
        file.close(name_);
        return copies_.back();
    }

    void undo() noexcept {
        for (auto move = moves_.rbegin(); move != moves_.rend(); ++move)
            if (move->isExchange)
                ::renameat2(AT_FDCWD, move->from.c_str(), AT_FDCWD, move->to.c_str(), RENAME_EXCHANGE);
            else
                ::rename(move->to.c_str(), move->from.c_str());
    }

    const fs::path& name_;
    std::vector<Move> moves_;
    std::vector<fs::path> copies_; ///< which hold, once placed, the former files or nothing
    bool isKept_ = false;
};

void flushToDisk(const fs::path& file, const std::optional<struct stat>& former, const fs::path& name) {
    const Descriptor opened(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!opened)
        fail(name);
    keepOwnerAndMode(opened.get(), former, name);
    if (::fsync(opened.get()) != 0)
        fail(name);
}

fs::path findTemporaryFolder(const fs::path& name) {
    std::error_code error;
    fs::path folder = fs::temp_directory_path(error);
    if (error)
        fail(name, error.value());
    return folder;
}

/// A new folder where a writer's files wait under their final names. It is removed with whatever is left
/// in it.
class StagingFolder {
public:
    StagingFolder(const fs::path& folder, const fs::path& name)
        : name_(name), path_(makeHiddenFolder(folder, name)) {}
    ~StagingFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    /// The name to give the writer.
    fs::path getFile() const { return path_ / name_.filename(); }

    /// Moves the files beside the name, and the one named last to the target.
    void moveIntoPlace(const Target& target) const {
        const fs::path file = getFile();
        if (struct stat status{}; ::lstat(file.c_str(), &status) != 0) {
            if (errno != ENOENT)
                fail(name_);
            throw std::runtime_error("Cannot write " + name_.string() + ": nothing was written");
        }
        std::vector<fs::path> others;
        std::error_code error;
        for (fs::directory_iterator entry(path_, error), end; !error && entry != end; entry.increment(error))
            if (entry->path() != file)
                others.push_back(entry->path());
        if (error)
            fail(name_, error.value());
        for (const fs::path& other : others)
            flushToDisk(other, std::nullopt, name_);
        const bool isReplaced = target.kind == Target::Kind::File;
        flushToDisk(file, isReplaced ? target.former : std::nullopt, name_);

        Placement placement(name_);
        for (const fs::path& other : others)
            placement.move(other, folderOf(name_) / other.filename());
        if (isReplaced)
            placement.move(file, target.file);
        else
            writeAll(target.descriptor, readAll(file, name_), name_);
        placement.keep();
    }

    /// Throws when what is left cannot be removed, and names the folder, so that the user can.
    void remove(const std::string& outcome) const {
        std::error_code error;
        fs::remove_all(path_, error);
        if (error)
            throw std::runtime_error(outcome + "; " + path_.string() + " is left behind: " + error.message());
    }

private:
    const fs::path& name_;
    fs::path path_;
};

} // namespace

void writeWholeFile(const fs::path& path, std::string_view bytes) {
    const Target target = findTarget(path);
    switch (target.kind) {
    case Target::Kind::Descriptor: return writeAll(target.descriptor, bytes, path);
    case Target::Kind::Stream: return writeDirectly(path, bytes);
    case Target::Kind::File:
        if (!writeNameless(target, path, bytes))
            writeHidden(target, path, bytes);
    }
}

void writeWholeFile(const fs::path& path, const std::function<void(const fs::path& name)>& write) {
    const Target target = findTarget(path);
    if (target.kind == Target::Kind::Stream)
        return write(path);
    // Beside the file that is replaced, where it can take its name in one step. An open file has no folder
    // of its own.
    const StagingFolder staging(
        target.kind == Target::Kind::File ? folderOf(target.file) : findTemporaryFolder(path), path);
    try {
        write(staging.getFile());
        staging.moveIntoPlace(target);
    } catch (const std::exception& error) {
        staging.remove(error.what());
        throw;
    }
    staging.remove(path.string() + " is written");
}

} // namespace services
