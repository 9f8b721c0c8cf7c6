#pragma once

#include "support/Process.h"

#include <functional>

namespace test {

/// A folder with little room for files. It is a small file system of its own where this process may mount
/// one. Where it may not, `fill` stands in: while it runs, no file of the process can grow past the room.
class SmallDisk {
public:
    explicit SmallDisk(std::size_t room);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    std::string operator/(const std::string& name) const { return folder_ / name; }

    /// Runs what must find the room too small.
    void fill(const std::function<void()>& write) const;
    /// What the system says of a write that finds no room.
    std::string getReason() const;

private:
    TemporaryFolder folder_;
    std::size_t room_;
    bool isMounted_;
};

} // namespace test
