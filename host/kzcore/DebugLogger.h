#pragma once

#include "vy/Array.h"

#include <atomic>
#include <mutex>
#include <sstream>
#include <vector>

namespace kz::io_utils {

/// Collects lines of text while it is on, and appends them to its file if it has one. Any thread.
class DebugLogger {
public:
    /// A stream whose text reaches the logger in one piece when the stream dies.
    class Stream : public std::ostringstream {
    public:
        explicit Stream(DebugLogger& logger) : logger_(logger) {}
        ~Stream() override { logger_.append(view()); }

    private:
        DebugLogger& logger_;
    };

    DebugLogger() = default;
    DebugLogger(bool on, std::string fileName) : enabled_(on), fileName_(std::move(fileName)) {}

    /// The empty name means no file.
    void setFilename(std::string fileName);
    /// Switching off forgets the collected lines.
    void enableLogging(bool on);
    bool enabled() const { return enabled_; }

    Stream str() { return Stream(*this); }

    /// Writes the pieces as one line. Costs next to nothing while the logger is off.
    template <class... Pieces>
    void writeLine(const Pieces&... pieces) {
        if (enabled())
            (str() << ... << pieces) << '\n';
    }

    std::vector<std::string> getContents() const;

private:
    void append(std::string_view text) noexcept;

    std::atomic<bool> enabled_ = false;
    mutable std::mutex mutex_;
    std::string fileName_;
    std::string text_;
};

/// A column of cells, one character array for each string.
vy::ArrayPtr convertStringsToCellArray(const std::vector<std::string>& strings);

} // namespace kz::io_utils
