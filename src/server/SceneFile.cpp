#include "server/SceneFile.h"

#include "arrays/StockCopy.h"

#include <osgDB/WriteFile>

#include <filesystem>

namespace kz::openscenegraph {
namespace {

/// Tells whether a file has been written since the watch began. An older file is dated back meanwhile,
/// because a write within the same tick of the file system's clock would not show.
class WriteWatch {
public:
    explicit WriteWatch(std::filesystem::path path) : path_(std::move(path)) {
        constexpr std::chrono::seconds coarsestTick{2};
        if (original_ != missing)
            setTime(original_ - coarsestTick);
        start_ = getTime();
    }
    ~WriteWatch() {
        if (original_ != missing && !wasWritten())
            setTime(original_);
    }
    WriteWatch(const WriteWatch&) = delete;
    WriteWatch& operator=(const WriteWatch&) = delete;

    bool wasWritten() const { return getTime() != start_; }

private:
    using Time = std::filesystem::file_time_type;
    static constexpr Time missing = Time::min();

    Time getTime() const {
        std::error_code ignored;
        return std::filesystem::last_write_time(path_, ignored);
    }
    void setTime(Time time) const {
        std::error_code ignored;
        std::filesystem::last_write_time(path_, time, ignored);
    }

    std::filesystem::path path_;
    Time original_ = getTime();
    Time start_;
};

} // namespace

bool writeSceneFile(const osg::Node& root, const std::string& fileName) {
    // Some builds of the COLLADA writer claim success without touching the file.
    const WriteWatch watch(fileName);
    return osgDB::writeNodeFile(*makeStockCopy(root), fileName) && watch.wasWritten();
}

} // namespace kz::openscenegraph
