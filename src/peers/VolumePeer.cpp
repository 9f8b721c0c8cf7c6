#include "peers/VolumePeer.h"

#include "graphics/UpdateState.h"
#include "objects/Volume.h"
#include "peers/Lighting.h"
#include "peers/PeerState.h"
#include "peers/PropertyErrors.h"
#include "peers/VolumeSlices.h"
#include "scene/Layers.h"
#include "vy/Typed.h"

#include <osg/BlendFunc>
#include <osg/Geode>
#include <osg/TexEnv>

namespace kz::openscenegraph {
namespace {

using graphics::primitive::world::osg::Volume;

osg::BoundingBox readLimits(const Volume& volume) {
    osg::BoundingBox box(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f);
    const vyArray* limits[] = {volume.getXLim(), volume.getYLim(), volume.getZLim()};
    for (int axis = 0; axis < 3; ++axis) {
        const std::span<const double> ends = vy::elements<double>(limits[axis]);
        if (ends.size() != 2)
            continue;
        const auto low = static_cast<float>(ends[0]), high = static_cast<float>(ends[1]);
        if (high > low && std::isfinite(high - low)) {
            box._min[axis] = low;
            box._max[axis] = high;
        }
    }
    return box;
}

void fillStateSet(osg::StateSet& stateSet, osg::Texture3D& texture) {
    stateSet.setAttributeAndModes(new osg::BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA));
    setLayerRenderBin(stateSet, Layer::Middle, true, true);
    stateSet.setAttributeAndModes(makeUnlitMaterial({1, 1, 1, 1}));
    stateSet.setTextureAttributeAndModes(0, &texture);
    stateSet.setTextureAttributeAndModes(0, new osg::TexEnv(osg::TexEnv::MODULATE));
}

} // namespace

LeafPeer createVolumePeer(Volume& volume, const PeerRequest& request) {
    readProperty("Data", [&] { checkVolumeData(volume.getData()); });
    const osg::ref_ptr texture = new VolumeTexture(volume.getData(), volume.getTransferFunction());
    const osg::ref_ptr slices = new VolumeSlices(readLimits(volume), *texture);
    attachNodeUserData(*slices, request.sceneNodeId);

    osg::ref_ptr geode = new osg::Geode;
    geode->addDrawable(slices);
    fillStateSet(*geode->getOrCreateStateSet(), *texture);
    const bool drawn = request.state.isVisibleInState();
    makeNodeMask(*geode, drawn && request.state.isHitTestOn(), drawn, Layer::Middle);
    return geode;
}

} // namespace kz::openscenegraph
