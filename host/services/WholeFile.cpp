#include "services/WholeFile.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace services {
namespace {

namespace fs = std::filesystem;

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

void writeAll(const Descriptor& file, std::string_view bytes, const fs::path& name) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(file.get(), bytes.data(), bytes.size());
        if (written < 0 && errno != EINTR)
            fail(name);
        bytes.remove_prefix(static_cast<std::size_t>(std::max<ssize_t>(written, 0)));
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
    writeAll(file, bytes, name);
    file.close(name);
}

void flushToDisk(const fs::path& file, const fs::path& name) {
    const Descriptor opened(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!opened || ::fsync(opened.get()) != 0)
        fail(name);
}

/// What a write to a name comes to.
struct Target {
    fs::path file;              ///< with its links followed
    std::optional<mode_t> mode; ///< the former file's permissions, if there is one
    bool isReplaceable = true;  ///< else it is written directly
};

/// A link in that file system names an open file of the program, such as its standard output, whatever
/// that is: it is written where it is, never replaced.
bool namesOpenFile(const fs::path& link) {
    struct statfs system {};
    return ::statfs(folderOf(link).c_str(), &system) == 0 && system.f_type == PROC_SUPER_MAGIC;
}

/// Empty when a link names an open file.
std::optional<fs::path> followLinks(fs::path path, const fs::path& name) {
    constexpr int maxLinks = 40; // as the system follows
    for (int links = 0;; ++links) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return path;
        if (namesOpenFile(path))
            return std::nullopt;
        if (links == maxLinks)
            fail(name, ELOOP);
        std::error_code error;
        const fs::path leadsTo = fs::read_symlink(path, error);
        if (error)
            fail(name, error.value());
        path = path.parent_path() / leadsTo;
    }
}

Target findTarget(const fs::path& name) {
    struct stat status {};
    const bool exists = ::stat(name.c_str(), &status) == 0;
    if (!exists && errno != ENOENT)
        fail(name);
    if (exists && S_ISDIR(status.st_mode))
        fail(name, EISDIR);
    if (exists && !S_ISREG(status.st_mode))
        return {name, {}, false};
    // A file that may not be written must not be replaced either.
    if (exists && ::access(name.c_str(), W_OK) != 0)
        fail(name);

    const std::optional<fs::path> file = followLinks(name, name);
    if (!file)
        return {name, {}, false};
    constexpr mode_t permissions = 0777;
    return {*file, exists ? std::optional(status.st_mode & permissions) : std::nullopt};
}

/// A new folder beside the target, where its new contents wait under their final names. It is removed with
/// whatever is left in it.
class StagingFolder {
public:
    StagingFolder(const Target& target, const fs::path& name) : target_(target), name_(name) {
        std::string pattern = folderOf(target.file) / ("." + target.file.filename().string() + ".XXXXXX");
        if (!::mkdtemp(pattern.data()))
            fail(name);
        path_ = pattern;
    }
    ~StagingFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    fs::path getFile() const { return path_ / target_.file.filename(); }

    /// Moves what it holds beside the target, the target last, so that the files that it names are there
    /// when it is.
    void moveIntoPlace() const {
        const fs::path file = getFile();
        if (!fs::exists(file))
            throw std::runtime_error("Cannot write " + name_.string() + ": nothing was written");
        if (target_.mode && ::chmod(file.c_str(), *target_.mode) != 0)
            fail(name_);
        std::vector<fs::path> made;
        for (const fs::directory_entry& entry : fs::directory_iterator(path_))
            made.push_back(entry.path());
        std::partition(made.begin(), made.end(), [&](const fs::path& path) { return path != file; });
        for (const fs::path& path : made)
            flushToDisk(path, name_);
        for (const fs::path& path : made)
            place(path);
    }

    /// Gives one of its files its final name.
    void place(const fs::path& path) const {
        if (::rename(path.c_str(), (folderOf(target_.file) / path.filename()).c_str()) != 0)
            fail(name_);
    }

private:
    const Target& target_;
    const fs::path& name_;
    fs::path path_;
};

} // namespace

void writeWholeFile(const fs::path& path, std::string_view bytes) {
    const Target target = findTarget(path);
    if (!target.isReplaceable)
        return writeDirectly(path, bytes);
    Descriptor file(::open(folderOf(target.file).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, allowedByUmask));
    // An older system takes the flag for a plain open of the folder.
    const bool hasNoNamelessFiles = !file && (errno == EOPNOTSUPP || errno == EISDIR);
    if (hasNoNamelessFiles)
        return writeWholeFile(path, [&](const fs::path& name) { writeDirectly(name, bytes); });
    if (!file)
        fail(path);

    writeAll(file, bytes, path);
    if (target.mode && ::fchmod(file.get(), *target.mode) != 0)
        fail(path);
    if (::fsync(file.get()) != 0)
        fail(path);
    // Only now does it get a name, and only for as long as a rename takes, so that a killed process leaves
    // nothing.
    const StagingFolder staging(target, path);
    const std::string opened = "/proc/self/fd/" + std::to_string(file.get());
    if (::linkat(AT_FDCWD, opened.c_str(), AT_FDCWD, staging.getFile().c_str(), AT_SYMLINK_FOLLOW) != 0)
        fail(path);
    staging.place(staging.getFile());
}

void writeWholeFile(const fs::path& path, const std::function<void(const fs::path& name)>& write) {
    const Target target = findTarget(path);
    if (!target.isReplaceable)
        return write(path);
    const StagingFolder staging(target, path);
    write(staging.getFile());
    staging.moveIntoPlace();
}

} // namespace services
