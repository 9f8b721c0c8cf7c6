/*
 * Assembles the peer of a volume: a geode with one VolumeSlices drawable, a VolumeTexture that the
 * drawable and the state set share, and a cull callback that reports a poor fit. The data is
 * checked before anything is built from it. How much of it a context can take is known only once a
 * frame is culled there, so that report waits for FitReport.
 */
#include "peers/VolumePeer.h"

#include "graphics/UpdateState.h"
#include "objects/Volume.h"
#include "peers/Lighting.h"
#include "peers/PeerState.h"
#include "peers/PropertyErrors.h"
#include "peers/StateCullCallback.h"
#include "peers/VolumeSlices.h"
#include "scene/Layers.h"
#include "scene/RenderingExceptions.h"
#include "scene/VisitorRecords.h"
#include "vy/Typed.h"

#include <osg/BlendFunc>
#include <osg/Geode>
#include <osg/TexEnv>

namespace kz::openscenegraph {
namespace {

using graphics::primitive::world::osg::Volume;

// Each axis is judged alone, so one bad pair of limits leaves the other two in force.
osg::BoundingBox readLimits(const Volume& volume) {
    osg::BoundingBox box(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f);
    const vyArray* limits[] = {volume.getXLim(), volume.getYLim(), volume.getZLim()};
    for (int axis = 0; axis < 3; ++axis) {
        const std::span<const double> ends = vy::elements<double>(limits[axis]);
        if (ends.size() != 2)
            continue;
        const auto low = static_cast<float>(ends[0]), high = static_cast<float>(ends[1]);
        // Tested after the cast to float, because distinct doubles can meet there: 1e9 and 1e9 + 1
        // become the same float, and the axis keeps its default. NaN fails the first comparison,
        // and a span that overflows fails the second.
        if (high > low && std::isfinite(high - low)) {
            box._min[axis] = low;
            box._max[axis] = high;
        }
    }
    return box;
}

std::string describe(const VolumeTexture::Size& size) {
    return std::to_string(size[0]) + " x " + std::to_string(size[1]) + " x " + std::to_string(size[2]);
}

/// Tells, once in each context, what of the data its texture could not take.
class FitReport : public StateCullCallback {
public:
    FitReport(const VolumeTexture& texture, Cookie sceneNodeId)
        : texture_(&texture), sceneNodeId_(sceneNodeId) {}

    void cull(osg::Node& node, osgUtil::CullVisitor& visitor) override {
        // Only a frame has a context to ask.
        if (const auto frame = findUserData<ExceptionCollectionUserData>(visitor))
            if (int& reported = reported_[visitor.getState()->getContextID()]; !reported) {
                // This call also settles the size for the context, if nothing has asked for it
                // before.
                report(texture_->fit(*visitor.getState()), frame->getExceptions());
                reported = 1;
            }
        traverse(&node, &visitor);
    }

private:
    void report(const VolumeTexture::Size& fit, renderer::ExceptionCollection& exceptions) const {
        const VolumeTexture::Size& data = texture_->getDataSize();
        const std::string values = "The Data of " + describe(data) + " values";
        // Empty data has nothing to draw, so its all-zero fit must not be reported as a lack of
        // room.
        if (std::ranges::min(data) == 0 || fit == data)
            return;
        if (std::ranges::min(fit) == 0)
            exceptions.addException(UndrawableVolumeException(
                values + " is not drawn: OpenGL has no room for its texture.", sceneNodeId_));
        else
            exceptions.addException(ReducedVolumeException(values + " is drawn reduced to " + describe(fit) +
                                                               ", the most that OpenGL holds.",
                                                           sceneNodeId_));
    }

    // Shares ownership, so the texture lives as long as the callback.
    osg::ref_ptr<const VolumeTexture> texture_;
    Cookie sceneNodeId_;
    osg::buffered_value<int> reported_; ///< a flag for each context
};

void fillStateSet(osg::StateSet& stateSet, osg::Texture3D& texture) {
    // The texels are already multiplied by their alpha, so the source factor is one; GL_SRC_ALPHA
    // would apply the opacity twice.
    stateSet.setAttributeAndModes(new osg::BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA));
    setLayerRenderBin(stateSet, Layer::Middle, true, true);
    stateSet.setAttributeAndModes(makeUnlitMaterial({1, 1, 1, 1}));
    stateSet.setTextureAttributeAndModes(0, &texture);
    // Modulating multiplies texel and primary colour, where replacing would lose the opacity that
    // the slices set.
    stateSet.setTextureAttributeAndModes(0, new osg::TexEnv(osg::TexEnv::MODULATE));
}

} // namespace

LeafPeer createVolumePeer(Volume& volume, const PeerRequest& request) {
    // Must come before the texture, whose constructor copies the dimensions into room for exactly
    // three.
    readProperty("Data", [&] { checkVolumeData(volume.getData()); });
    const osg::ref_ptr texture = new VolumeTexture(volume.getData(), volume.getTransferFunction());
    const osg::ref_ptr slices = new VolumeSlices(readLimits(volume), *texture);
    attachNodeUserData(*slices, request.sceneNodeId);

    osg::ref_ptr geode = new osg::Geode;
    geode->addDrawable(slices);
    geode->setCullCallback(new FitReport(*texture, request.sceneNodeId));
    fillStateSet(*geode->getOrCreateStateSet(), *texture);
    const bool drawn = request.state.isVisibleInState();
    // A volume that is not drawn cannot be hit either, whatever its hit test setting.
    makeNodeMask(*geode, drawn && request.state.isHitTestOn(), drawn, Layer::Middle);
    return geode;
}

} // namespace kz::openscenegraph
