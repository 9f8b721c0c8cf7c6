#pragma once

#include "gui_objects/Rectangle.h"
#include "render/painter/PainterLightList.h"
#include "scene/Layers.h"

#include <functional>
#include <set>
#include <unordered_set>

namespace kz::openscenegraph {

/// Nodes by identity. Drawables are nodes too.
using NodeSet = std::unordered_set<const osg::Node*>;

/// Finds out, without OpenGL, what there is to paint and in which layers. It also tightens the projections of
/// the cameras and projection nodes around what they show, and puts them back when it dies: so it must
/// outlive the painting.
class PainterCull {
public:
    explicit PainterCull(const gui_objects::Rectangle2i& viewport) : viewport_(viewport) {}

    /// Without one, all is in the middle layer.
    void setLayerBinMap(LayerBinMap layerOfBin) { layerOfBin_ = std::move(layerOfBin); }
    void cull(osg::Node& root, unsigned traversalMask);

    /// Geodes and billboards, the culled ones included.
    int getNumNodesVisited() const { return numNodesVisited_; }
    /// The geodes and billboards that are in view.
    const NodeSet& getNodeSet() const { return visibleGeodes_; }
    /// Back to front.
    const std::set<PainterLayer>& getLayers() const { return layers_; }
    /// The drawables of one of those layers, and the nodes on the way to them. Clip nodes are left out.
    const NodeSet& getLayerNodeSet(PainterLayer layer) const { return layerNodes_.at(layer); }
    const PainterLightList& getLightList() const { return lights_; }

private:
    class PainterCullVisitor;

    /// Runs its steps, the last one first, when it dies.
    struct UndoList {
        UndoList() = default;
        UndoList(const UndoList&) = delete;
        UndoList& operator=(const UndoList&) = delete;
        ~UndoList();

        std::vector<std::function<void()>> steps;
    };

    gui_objects::Rectangle2i viewport_;
    LayerBinMap layerOfBin_;
    int numNodesVisited_ = 0;
    NodeSet visibleGeodes_;
    std::set<PainterLayer> layers_;
    std::map<PainterLayer, NodeSet> layerNodes_;
    PainterLightList lights_;
    UndoList undo_;
};

} // namespace kz::openscenegraph
