/*
 * Decides at draw time whether a geometry is drawn as it is or as a clipped copy. The record in
 * the drawable's user data and the combined view matrix settle that; the copy is then updated for
 * the current state and drawn. Display lists have to be off, or a list would replay the cut made
 * for an earlier view.
 */
#include "arrays/ClippingDrawCallback.h"

#include <osg/Geode>

namespace kz::openscenegraph {
namespace {

bool ignoresClipPlanes(const osg::Drawable& drawable) {
    const osg::StateSet* stateSet = drawable.getStateSet();
    // Plane 0 stands for the others, and its mode must be exactly OFF with PROTECTED.
    return stateSet &&
           stateSet->getMode(GL_CLIP_PLANE0) == (osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);
}

} // namespace

ClippingDrawCallback::ClippingDrawCallback(osg::Geometry& geometry) {
    geometry.setUseDisplayList(false);
}

void ClippingDrawCallback::drawImplementation(osg::RenderInfo& renderInfo,
                                              const osg::Drawable* drawable) const {
    const osg::State& state = *renderInfo.getState();
    const auto record = findUserData<SoftwareClippingValues>(*drawable);
    if (!record || !record->isActive() ||
        !needsSoftwareClipping(state.getModelViewMatrix() * state.getProjectionMatrix(),
                               drawable->getBoundingBox()))
        return drawable->drawImplementation(renderInfo);

    // A geometry that ignores the clip planes is still cut to the sides of the view.
    const SoftwareClippingValues* planes = ignoresClipPlanes(*drawable) ? nullptr : record.get();
    clipped_.update(*drawable->asGeometry(), makeClipRegion(state, *drawable, planes));
    clipped_.get().drawImplementation(renderInfo);
}

void installClippingDrawCallbacks(osg::Geode& geode) {
    for (unsigned index = 0; index < geode.getNumDrawables(); ++index) {
        osg::Geometry& geometry = *geode.getDrawable(index)->asGeometry();
        geometry.setDrawCallback(new ClippingDrawCallback(geometry));
    }
}

} // namespace kz::openscenegraph
