/*
 * Sorts what is drawn into back, middle and front layers. Node masks decide which passes visit a
 * node, while render bins and depth tests decide what covers what. The bin map leads from a bin
 * number back to its layer.
 */
#include "scene/Layers.h"

#include <osg/Depth>
#include <osg/Node>

namespace kz::openscenegraph {
namespace {

constexpr const char* inSceneOrder = "TraversalOrderBin";

void testDepthWithoutWriting(osg::StateSet& stateSet, osg::Depth::Function function) {
    // Protected, so that an override further up the scene graph does not replace it.
    stateSet.setAttributeAndModes(new osg::Depth(function, 0.0, 1.0, false),
                                  osg::StateAttribute::ON | osg::StateAttribute::PROTECTED);
}

unsigned passOf(Layer layer) {
    switch (layer) {
    case Layer::Back: return RenderPass::BackLayer;
    case Layer::Front: return RenderPass::FrontLayer;
    default: return RenderPass::MiddleLayer;
    }
}

} // namespace

void makeNodeMask(osg::Node& node, bool pickable, bool visible, Layer layer) {
    // A pickable node of the front layer gets 0xFFFFF9FF if visible and 0xFFFFF1FF if hidden, so
    // hiding it does not stop picking.
    unsigned mask = ~(RenderPass::Pick | RenderPass::AllLayers);
    if (pickable)
        mask |= RenderPass::Pick;
    if (visible)
        mask |= passOf(layer);
    node.setNodeMask(mask);
}

void setLayerRenderBin(osg::StateSet& stateSet, Layer layer, bool transparent, bool depthSorted) {
    if (layer == Layer::Front || layer == Layer::Back) {
        stateSet.setRenderBinDetails(layer == Layer::Front ? RenderBin::Front : RenderBin::Back,
                                     inSceneOrder);
        // Depth is ignored here, so a later node covers an earlier one.
        testDepthWithoutWriting(stateSet, osg::Depth::ALWAYS);
    } else if (layer == Layer::Middle && transparent && depthSorted) {
        stateSet.setRenderBinDetails(RenderBin::DepthSorted, "DepthSortedBin");
        // Bin 10 is drawn after bin 0, so opaque surfaces there have already written the depths
        // that hide what lies behind them.
        testDepthWithoutWriting(stateSet, osg::Depth::LEQUAL);
    } else if (layer == Layer::Middle) {
        stateSet.setRenderBinDetails(RenderBin::Default, depthSorted ? "RenderBin" : inSceneOrder);
        if (transparent)
            testDepthWithoutWriting(stateSet, osg::Depth::ALWAYS);
    }
}

bool isDefaultRenderBin(const osg::StateSet& stateSet) {
    return stateSet.getBinNumber() == RenderBin::Default;
}

bool isDepthSortedRenderBin(const osg::StateSet& stateSet) {
    return stateSet.getBinNumber() == RenderBin::DepthSorted;
}

bool isDefaultOrDepthSortedBin(const osg::StateSet& stateSet) {
    return isDefaultRenderBin(stateSet) || isDepthSortedRenderBin(stateSet);
}

LayerBinMap makeLayerBinMap() {
    return {{RenderBin::Back, PainterLayer::Back}, {RenderBin::Front, PainterLayer::Front}};
}

PainterLayer lookupBinLayer(const LayerBinMap& map, int binNumber) {
    const auto found = map.find(binNumber);
    // Bins 0 and 10 are not in the map made above, so both come out as Middle.
    return found != map.end() ? found->second : PainterLayer::Middle;
}

} // namespace kz::openscenegraph
