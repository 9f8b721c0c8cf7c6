/*
 * Gathers the matrices and the pixel scale of a culling or intersecting visitor into one view, so
 * that placement code need not tell the two apart.
 */
#include "lines_text/VisitorView.h"

#include "scene/VisitorRecords.h"

#include <osg/CullStack>
#include <osgUtil/IntersectionVisitor>

namespace kz::openscenegraph {
namespace {

osg::Matrixd orIdentity(const osg::RefMatrix* matrix) {
    return matrix ? osg::Matrixd(*matrix) : osg::Matrixd();
}

} // namespace

std::optional<VisitorView> VisitorView::of(osg::NodeVisitor& visitor) {
    // The cull's matrices are dereferenced unchecked, so the traversal must have pushed them
    // already.
    if (osg::CullStack* cull = visitor.asCullStack())
        return VisitorView{visitor, *cull->getModelViewMatrix(), *cull->getProjectionMatrix(),
                           cull->getWindowMatrix(), getPixelScale(visitor)};
    // An intersection visitor may lack any of its matrices; an absent one counts as identity.
    if (osgUtil::IntersectionVisitor* pick = visitor.asIntersectionVisitor())
        return VisitorView{visitor, orIdentity(pick->getModelMatrix()) * orIdentity(pick->getViewMatrix()),
                           orIdentity(pick->getProjectionMatrix()), orIdentity(pick->getWindowMatrix()),
                           getPixelScale(visitor)};
    return std::nullopt;
}

} // namespace kz::openscenegraph
