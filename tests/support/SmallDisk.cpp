/*
 * Gives tests a folder where writing runs out of room, by a tmpfs mount or else by a limit on file
 * size. The mount bounds the sum of the files, the limit each file by itself.
 */
#include "support/SmallDisk.h"

#include <sys/mount.h>
#include <sys/resource.h>

#include <csignal>
#include <cstring>

namespace test {

SmallDisk::SmallDisk(std::size_t room)
    : room_(room),
      isMounted_(::mount("tmpfs", (folder_ / "").c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                         ("size=" + std::to_string(room)).c_str()) == 0) {}

SmallDisk::~SmallDisk() {
    // Detaches even while files are open, and before folder_ removes the directory.
    if (isMounted_)
        ::umount2((folder_ / "").c_str(), MNT_DETACH);
}

namespace {

/// While it lives, a file that grows past the limit fails to be written, and the process goes on.
class FileSizeLimit {
public:
    // By default SIGXFSZ ends the process, so it is ignored before the limit drops and restored
    // after the limit is lifted.
    explicit FileSizeLimit(rlim_t limit) : handler_(std::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &former_);
        // The hard limit stays, since an unprivileged process couldn't raise it again.
        const rlimit cramped{limit, former_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &cramped);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &former_);
        std::signal(SIGXFSZ, handler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit former_{};
    void (*handler_)(int);
};

} // namespace

void SmallDisk::fill(const std::function<void()>& write) const {
    if (isMounted_)
        return write();
    const FileSizeLimit limit(room_);
    write();
}

std::string SmallDisk::getReason() const {
    // A full file system answers ENOSPC, a file at its size limit EFBIG.
    return std::strerror(isMounted_ ? ENOSPC : EFBIG);
}

} // namespace test
