#include "objects/Models.h"

#include "objects/CutShort.h"
#include "scene/GuardedRead.h"

#include <osg/Geode>
#include <osg/Transform>
#include <osgDB/FileUtils>
#include <osgDB/ReadFile>

#include <filesystem>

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

} // namespace

osg::ref_ptr<osg::Node> readModel(const std::string& fileName) {
    // Opening a FIFO waits for a writer, and a device may never end.
    const std::string path = osgDB::findDataFile(fileName);
    if (std::error_code error; !std::filesystem::is_regular_file(path, error) || isCutShort(path))
        throw FailedToLoadModelException();
    const GuardedRead guard;
    osg::ref_ptr<osg::Node> model;
    try {
        model = osgDB::readRefNodeFile(path);
    } catch (...) {
        // What readers throw, from an index out of range to a lack of memory, says only that the file is bad.
        throw FailedToLoadModelException();
    }
    if (!model || guard.hasRefused())
        throw FailedToLoadModelException();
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
