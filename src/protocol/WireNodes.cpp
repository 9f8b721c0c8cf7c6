#include "protocol/WireFields.h"

#include <osgDB/Registry>

namespace kz::openscenegraph::wire {

void write(std::ostream& out, const osg::ref_ptr<osg::Node>& node) {
    if (const auto* format = osgDB::Registry::instance()->getReaderWriterForExtension("osg"); format && node)
        format->writeNode(*node, out, osg::ref_ptr(new osgDB::Options));
}

void read(std::istream& in, osg::ref_ptr<osg::Node>& node) {
    if (const auto* format = osgDB::Registry::instance()->getReaderWriterForExtension("osg"))
        node = format->readNode(in, osg::ref_ptr(new osgDB::Options)).getNode();
}

} // namespace kz::openscenegraph::wire
