#pragma once

#include <osg/NodeVisitor>
#include <osg/StateSet>

#include <array>
#include <unordered_map>
#include <unordered_set>

namespace osg {
class Viewport;
}

namespace kz::openscenegraph {

/// Finds the blended geometry in the middle layer of one camera, and holds that layer's state fit for peeling
/// for as long as it lives. It lives for one frame on the rendering thread, and the scene must not be edited
/// meanwhile. Whatever it has changed, it puts back when it dies.
class TransparencyConditioningVisitor final : public osg::NodeVisitor {
public:
    TransparencyConditioningVisitor();
    ~TransparencyConditioningVisitor() override;

    using osg::NodeVisitor::apply;
    void apply(osg::Node& node) override;
    void apply(osg::Drawable& drawable) override;

    /// Texts and dots, which blend only their own edges, do not count.
    bool hasTransparency() const { return foundTransparency_; }
    /// With transparency: blending off and depth writes on. Faces keep their polygon offsets, but with no
    /// more slope in them than lets a surface just behind a steep one reach the next layer.
    void conditionTransparentState();

    /// What the peeler does between its passes, once the state is conditioned.
    void usePointSpritesForSmoothPoints(const osg::Viewport& viewport);
    void restoreSmoothPoints();
    /// They leave no mark, but still count for the depth range. Opaque drawables whose own bin lies below a
    /// transparent one are drawn all the same.
    void hideTransparentDrawables();
    void showTransparentDrawables();
    void hideOpaqueGeodes();
    void restoreOpaqueGeodes();

private:
    /// Keeps, of one state set, all that conditioning or a pass may change.
    class StateStore {
    public:
        /// What is to be conditioned.
        enum Kinds : unsigned { None = 0, PolygonOffset = 1, Blending = 2, Depth = 4, All = 7 };

        explicit StateStore(osg::StateSet& stateSet) : stateSet_(stateSet) {}
        void add(Kinds kinds) { kinds_ |= kinds; }

        void capture();
        void condition();
        void restore();

    private:
        static constexpr std::array attributeTypes{
            osg::StateAttribute::POLYGONOFFSET, osg::StateAttribute::DEPTH, osg::StateAttribute::COLORMASK};
        static constexpr std::array<GLenum, 3> modes{GL_BLEND, GL_DEPTH_TEST, GL_POINT_SMOOTH};

        osg::StateSet& stateSet_;
        unsigned kinds_ = None;
        std::array<osg::StateSet::RefAttributePair, attributeTypes.size()> savedAttributes_;
        std::array<osg::StateAttribute::GLModeValue, modes.size()> savedModes_{};
    };

    /// What an opaque bin had before it was shielded from the hiding of the transparent bins above it.
    struct Shield {
        osg::StateSet::RefAttributePair colorMask, depth;
        osg::StateAttribute::GLModeValue depthTest = osg::StateAttribute::INHERIT;
    };

    void store(osg::StateSet& stateSet, StateStore::Kinds kinds);
    void record(osg::StateSet* stateSet);
    void collectSmoothPoints(osg::StateSet* stateSet);

    bool foundTransparency_ = false;
    bool conditioned_ = false;
    std::unordered_map<const osg::StateSet*, StateStore> stateStores_;
    /// The nearest state set above the visited node that names a render bin.
    osg::StateSet* binStateSet_ = nullptr;
    /// How many state sets above the visited node name the transparent bin.
    int transparentBinsAbove_ = 0;

    /// Markers share their drawables, so what makes one transparent may be a state set above it.
    std::unordered_set<osg::StateSet*> transparentStateSets_;
    std::unordered_set<osg::StateSet*> smoothPointStateSets_;
    /// The opaque bins below transparent ones. Hiding the transparent ones must not reach what they decide.
    std::unordered_set<osg::StateSet*> opaqueStateSetsBelow_;
    std::unordered_map<osg::StateSet*, Shield> shields_;
    /// Whether all that the geode draws, wherever it stands, is opaque.
    std::unordered_map<osg::Node*, bool> geodeIsOpaque_;
    std::unordered_map<osg::Node*, osg::Node::NodeMask> hiddenGeodes_;
};

} // namespace kz::openscenegraph
