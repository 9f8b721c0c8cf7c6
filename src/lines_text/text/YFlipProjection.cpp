/*
 * Chooses the matrix anew on each visit, before the base class traverses with it: y is scaled by
 * -1 in a flipped frame and by 1 otherwise.
 */
#include "lines_text/text/YFlipProjection.h"

#include "scene/VisitorRecords.h"

namespace kz::openscenegraph {

YFlipProjection::YFlipProjection() {
    setCullingActive(false);
}

void YFlipProjection::accept(osg::NodeVisitor& visitor) {
    setMatrix(osg::Matrixd::scale(1, isFlipY(visitor) ? -1 : 1, 1));
    Projection::accept(visitor);
}

} // namespace kz::openscenegraph
