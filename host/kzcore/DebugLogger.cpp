#include "kzcore/DebugLogger.h"

#include <fstream>

namespace kz::io_utils {

void DebugLogger::setFilename(std::string fileName) {
    const std::lock_guard lock(mutex_);
    fileName_ = std::move(fileName);
}

void DebugLogger::enableLogging(bool on) {
    const std::lock_guard lock(mutex_);
    enabled_ = on;
    if (!on)
        text_.clear();
}

void DebugLogger::append(std::string_view text) noexcept {
    const std::lock_guard lock(mutex_);
    if (!enabled_)
        return;
    try {
        text_ += text;
        // Opened anew each time, so that the file is whole after a crash and loggers can share it.
        if (!fileName_.empty())
            std::ofstream(fileName_, std::ios::app) << text;
    } catch (const std::bad_alloc&) {
        // A lost log line is no reason to fail what was being logged.
    }
}

std::vector<std::string> DebugLogger::getContents() const {
    const std::lock_guard lock(mutex_);
    std::istringstream text(text_);
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    return lines;
}

vy::ArrayPtr convertStringsToCellArray(const std::vector<std::string>& strings) {
    vy::ArrayPtr cells(vyCreateCellMatrix(strings.size(), 1));
    for (std::size_t i = 0; i < strings.size(); ++i)
        vySetCell(cells.get(), i, vyCreateString(strings[i]));
    return cells;
}

} // namespace kz::io_utils
