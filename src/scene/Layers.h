#pragma once

#include "scene/Vocabulary.h"

#include <map>

namespace osg {
class Node;
class StateSet;
} // namespace osg

namespace kz::openscenegraph {

/// The bits of a node mask that admit a node to a pass.
struct RenderPass {
    enum Mask : unsigned {
        Pick = 0x100,
        BackLayer = 0x200,
        MiddleLayer = 0x400,
        FrontLayer = 0x800,
        AllLayers = BackLayer | MiddleLayer | FrontLayer,
    };
};

/// Admits the node to the pick pass if pickable, and to its layer's pass if visible. Other bits stay set.
void makeNodeMask(osg::Node& node, bool pickable, bool visible, Layer layer);

struct RenderBin {
    enum Number : int { Back = -20, Default = 0, DepthSorted = 10, Front = 20 };
};

/// Gives the state set the render bin and the depth test of its layer. An unknown layer changes nothing.
void setLayerRenderBin(osg::StateSet& stateSet, Layer layer, bool transparent, bool depthSorted);

/// These read the number alone, so a state set that names no bin counts as in the default one.
bool isDefaultRenderBin(const osg::StateSet& stateSet);
bool isDepthSortedRenderBin(const osg::StateSet& stateSet);
bool isDefaultOrDepthSortedBin(const osg::StateSet& stateSet);

/// The layers in the order in which they are painted.
enum class PainterLayer : int { Back = -5, Middle = 0, Front = 5 };
using LayerBinMap = std::map<int, PainterLayer>;

LayerBinMap makeLayerBinMap();
/// The middle layer for a bin that the map does not hold.
PainterLayer lookupBinLayer(const LayerBinMap& map, int binNumber);

} // namespace kz::openscenegraph
