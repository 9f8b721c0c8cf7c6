#include "objects/Models.h"

#include "objects/CutShort.h"
#include "scene/GuardedRead.h"
#include "scene/LibraryEnd.h"

#include <osg/Geode>
#include <osg/Transform>
#include <osgDB/FileNameUtils>
#include <osgDB/FileUtils>
#include <osgDB/ReadFile>

#include <filesystem>
#include <optional>

namespace kz::openscenegraph {
namespace {

class CollectGeodesVisitor : public osg::NodeVisitor {
public:
    CollectGeodesVisitor() : NodeVisitor(TRAVERSE_ALL_CHILDREN) {}

    void apply(osg::Transform&) override { throw InvalidTreeForBoundsException(); }
    void apply(osg::Geode& geode) override { box.expandBy(geode.getBoundingBox()); }

    osg::BoundingBox box;
};

gui_objects::BoundingVolume toVolume(const osg::BoundingBox& box) {
    return {{box.xMin(), box.yMin(), box.zMin()}, {box.xMax(), box.yMax(), box.zMax()}};
}

/// Why no reader may be given the file, or nothing when one may. Opening a FIFO waits for a writer, and a
/// device may never end.
std::optional<std::string> findWhyNotRead(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    switch (fs::status(path, error).type()) {
    case fs::file_type::regular: break;
    case fs::file_type::not_found: return "there is no file of that name";
    case fs::file_type::directory: return "the name is that of a folder";
    case fs::file_type::fifo: return "the name is that of a pipe";
    case fs::file_type::none: return "the file cannot be reached (" + error.message() + ")";
    default: return "the name is not that of a regular file";
    }
    switch (checkWhole(path)) {
    case FileCheck::Whole: return std::nullopt;
    case FileCheck::Empty: return "the file is empty";
    case FileCheck::CutShort: return "the file ends before its model does";
    case FileCheck::UnknownFormat: break;
    }
    const std::string extension = osgDB::getFileExtension(path);
    return extension.empty() ? "the name has no extension to tell the format"
                             : "files ending in \"." + extension + "\" are not read";
}

} // namespace

osg::ref_ptr<osg::Node> readModel(const std::string& fileName) {
    // osgDB may be gone with the library, and a model read now would outlive both.
    if (hasLibraryEnded())
        throw FailedToLoadModelException("the program is ending");
    const std::string path = osgDB::findDataFile(fileName);
    if (const std::optional<std::string> why = findWhyNotRead(path))
        throw FailedToLoadModelException(*why);
    const GuardedRead guard;
    osg::ref_ptr<osg::Node> model;
    try {
        model = osgDB::readRefNodeFile(path);
    } catch (...) {
        // What readers throw, from an index out of range to a lack of memory, says only that the file is bad.
        throw FailedToLoadModelException("its reader failed on it");
    }
    if (guard.hasRefused())
        throw FailedToLoadModelException("it asks for a file that is not read, a script or a download");
    if (!model)
        throw FailedToLoadModelException("its reader made no model of it");
    return model;
}

gui_objects::BoundingVolume computeBounds(osg::Node& model) {
    CollectGeodesVisitor collector;
    model.accept(collector);
    if (!collector.box.valid())
        throw InvalidTreeForBoundsException();
    return toVolume(collector.box);
}

gui_objects::BoundingVolume computeLooseBounds(const osg::Node& model) {
    osg::BoundingBox box;
    box.expandBy(model.getBound());
    return toVolume(box);
}

} // namespace kz::openscenegraph
