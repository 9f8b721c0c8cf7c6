/*
 * Checks how layer, transparency and sorting map to a render bin and depth test, and how
 * pickability, visibility and layer map to node mask bits.
 */
#include "scene/Layers.h"

#include <osg/Depth>
#include <osg/Group>

#include <gtest/gtest.h>

#include <optional>

using namespace kz::openscenegraph;

TEST(Layers, ChooseTheBinAndTheDepthTest) {
    // An empty depth means that no depth attribute is set. The last case, a value outside the
    // named layers, leaves the state set as it was.
    const struct {
        Layer layer;
        bool transparent, depthSorted;
        int bin;
        const char* name;
        std::optional<osg::Depth::Function> depth;
    } cases[] = {
        {Layer::Front, false, true, 20, "TraversalOrderBin", osg::Depth::ALWAYS},
        {Layer::Back, true, true, -20, "TraversalOrderBin", osg::Depth::ALWAYS},
        {Layer::Middle, false, true, 0, "RenderBin", {}},
        {Layer::Middle, false, false, 0, "TraversalOrderBin", {}},
        {Layer::Middle, true, true, 10, "DepthSortedBin", osg::Depth::LEQUAL},
        {Layer::Middle, true, false, 0, "TraversalOrderBin", osg::Depth::ALWAYS},
        {Layer{3}, true, true, 0, "", {}},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(&expected - cases);
        const osg::ref_ptr stateSet = new osg::StateSet;
        setLayerRenderBin(*stateSet, expected.layer, expected.transparent, expected.depthSorted);

        EXPECT_EQ(stateSet->getBinNumber(), expected.bin);
        EXPECT_EQ(stateSet->getBinName(), expected.name);
        const auto* depth = static_cast<osg::Depth*>(stateSet->getAttribute(osg::StateAttribute::DEPTH));
        EXPECT_EQ(depth ? std::optional(depth->getFunction()) : std::nullopt, expected.depth);
        // Wherever a depth attribute is set, it has to leave depth writing off.
        EXPECT_FALSE(depth && depth->getWriteMask());
    }
}

TEST(Layers, ANodeMaskClearsOnlyThePassesThatDoNotApply) {
    const auto cleared = [](bool pickable, bool visible, Layer layer) {
        const osg::ref_ptr node = new osg::Group;
        makeNodeMask(*node, pickable, visible, layer);
        // Inverting the mask leaves the cleared bits. For an unpickable front node these are 0x100
        // for picking and 0x600 for the other two layers, together 0x700.
        return ~node->getNodeMask();
    };
    EXPECT_EQ(cleared(true, false, Layer::Front), 0xE00u);
    EXPECT_EQ(cleared(false, true, Layer::Front), 0x700u);
    EXPECT_EQ(cleared(true, true, Layer::Back), 0xC00u);
    EXPECT_EQ(cleared(true, true, Layer{3}), 0xA00u);
}
