/*
 * Gathers the lights met during culling and, for each drawable, combines them with any light of
 * the same number in its merged state.
 */
#include "render/painter/PainterLightList.h"

#include "render/painter/MergedStateSet.h"

namespace kz::openscenegraph {

void PainterLightList::addLight(const osg::Matrixd& modelView, const osg::Light* light) {
    if (light)
        entries_.push_back({light, modelView});
}

osg::ref_ptr<const osg::Light> PainterLightList::getLight(std::size_t index,
                                                          const MergedStateSet& stateSet) const {
    const osg::Light& source = *entries_[index].light;
    const auto* own = stateSet.find<osg::Light>(source.getType(), source.getMember());
    if (!own)
        return &source;
    // The state set's light may be shared, so a copy takes the position, which belongs with the
    // matrix stored for the source.
    const osg::ref_ptr placed = new osg::Light(*own);
    placed->setPosition(source.getPosition());
    return placed;
}

} // namespace kz::openscenegraph
