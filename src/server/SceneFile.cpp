#include "server/SceneFile.h"

#include "arrays/StockCopy.h"
#include "services/WholeFile.h"

#include <osgDB/WriteFile>

#include <cerrno>
#include <system_error>

namespace kz::openscenegraph {
namespace {

/// Some writers never look at their streams, and claim success on a full disk. A write that the system
/// refused leaves its reason behind all the same.
bool isRefusedWrite(int error) {
    return error == ENOSPC || error == EDQUOT || error == EFBIG || error == EIO;
}

} // namespace

void writeSceneFile(const osg::Node& root, const std::string& fileName) {
    const osg::ref_ptr<osg::Node> scene = makeStockCopy(root);
    // Some builds of the COLLADA writer claim success without making the file; that fails here too.
    services::writeWholeFile(fileName, [&](const std::filesystem::path& name) {
        errno = 0;
        const bool written = osgDB::writeNodeFile(*scene, name.string());
        if (isRefusedWrite(errno))
            throw std::system_error(errno, std::generic_category(), "Cannot write " + fileName);
        if (!written)
            throw std::runtime_error("Cannot write " + fileName +
                                     ": no writer took the scene in that format");
    });
}

} // namespace kz::openscenegraph
