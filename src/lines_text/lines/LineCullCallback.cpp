/*
 * Wraps the cull of a line's geode: beforehand it fits the shared state set to the frame, and
 * afterwards it hands the drawables the clipping values and window they need when drawn.
 */
#include "lines_text/lines/LineCullCallback.h"

#include "arrays/SoftwareClipping.h"
#include "lines_text/LineWidth.h"
#include "lines_text/lines/LineShader.h"
#include "lines_text/lines/WideLineGeometryDrawImpl.h"
#include "scene/VisitorRecords.h"

#include <osgUtil/CullVisitor>

namespace kz::openscenegraph {

// A paint runs this too, and so takes back what a scaled or multisampled frame left.
void OsgLineCullCallback::preTraverse(osg::Node&, osgUtil::CullVisitor& visitor) {
    // Comes before the early return, because the width follows the frame even where vertices are
    // not aligned.
    rescaleLineWidth(*stateSet_, *width_, visitor);
    if (!options_.alignVertexCenters)
        return;

    const auto gl = findUserData<GLVersionInfo>(visitor);
    const auto smoothing = findUserData<GraphicsSmoothingMode>(visitor);
    // The state set outlives the frame, so the shader has to be removed as well as applied.
    if (gl && useShaderPath(gl->getGLVersion()) && smoothing && smoothing->isSmoothingOn())
        applyLineShader(*stateSet_, visitor);
    else
        removeLineShader(*stateSet_);
}

void OsgLineCullCallback::postTraverse(osg::Node& node, osgUtil::CullVisitor& visitor) {
    const auto gl = findUserData<GLVersionInfo>(visitor);
    if (!gl)
        return;
    osg::Geode& geode = *node.asGeode();
    if (!options_.wideLines)
        return markForSoftwareClipping(geode, visitor);

    using Mode = SoftwareClippingValues::Mode;
    // Wide lines get their values even without clipping; only the mode differs.
    attachSoftwareClippingValues(geode, visitor, true,
                                 options_.clipping ? Mode::WithPlanes : Mode::WithoutPlanes);
    const PictureWindow window = PictureWindow::of(visitor, visitor.getViewport()->height());
    // The cast is to a reference, so a drawable with another kind of callback throws
    // std::bad_cast.
    for (unsigned i = 0; i < geode.getNumDrawables(); ++i)
        dynamic_cast<WideLineGeometryDrawImpl&>(*geode.getDrawable(i)->getDrawCallback())
            .setFrame(*gl, window);
}

} // namespace kz::openscenegraph
