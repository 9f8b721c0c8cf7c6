/*
 * Readies a geode's geometries for culling, then traverses it between two hooks that derived
 * classes may override. The OpenGL version comes from a record attached to the visitor; without
 * one, no buffer objects are switched off.
 */
#include "arrays/GeometryCullCallback.h"

#include "scene/VisitorRecords.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osgUtil/CullVisitor>

namespace kz::openscenegraph {
namespace {

void drawFromPlainArrays(osg::Geode& geode) {
    for (unsigned i = 0; i < geode.getNumChildren(); ++i) {
        osg::Geometry* geometry = geode.getChild(i)->asGeometry();
        if (geometry && geometry->getUseVertexBufferObjects()) {
            // Display lists go off as well, since a geometry without buffer objects could
            // otherwise be drawn through one.
            geometry->setUseVertexBufferObjects(false);
            geometry->setUseDisplayList(false);
        }
    }
}

} // namespace

void OsgGeometryCullCallback::operator()(osg::Node* node, osg::NodeVisitor* visitor) {
    osgUtil::CullVisitor* cullVisitor = visitor->asCullVisitor();
    if (!cullVisitor)
        return;
    const auto version = findUserData<GLVersionInfo>(*visitor);
    if (version && !useShaderPath(version->getGLVersion()) && node->asGeode())
        drawFromPlainArrays(*node->asGeode());

    preTraverse(*node, *cullVisitor);
    traverse(node, visitor);
    postTraverse(*node, *cullVisitor);
}

} // namespace kz::openscenegraph
