/*
 * Walks the scene with a cull visitor to learn which nodes are in view, which layers they belong
 * to, where the lights are and how deep each projection has to reach. On the way down each node
 * puts its render bin in force; on the way up the layers found below it are handed to its parent,
 * so every recorded node is listed under the layers of its subtree. Cameras and projection nodes
 * receive their tightened matrix once their subtree is done. The steps that restore the old
 * matrices run when the result is destroyed.
 */
#include "render/painter/PainterCull.h"

#include "render/painter/PaintersProjectionMatrixClamp.h"

#include <osg/Billboard>
#include <osg/LOD>
#include <osg/LightSource>
#include <osg/Projection>
#include <osg/TexGenNode>
#include <osgUtil/CullVisitor>

#include <utility>

namespace kz::openscenegraph {
namespace {

/// Makes a painter's clamp that of a camera or a visitor, while it lives.
class ClampScope {
public:
    // The former clamp and inheritance mask are read before the body replaces the clamp, as
    // members are initialized first.
    explicit ClampScope(osg::CullSettings& settings)
        : settings_(settings),
          formerClamp_(settings.getClampProjectionMatrixCallback()),
          formerInheritance_(settings.getInheritanceMask()) {
        settings.setClampProjectionMatrixCallback(clamp_.get());
    }
    ~ClampScope() {
        settings_.setClampProjectionMatrixCallback(formerClamp_.get());
        settings_.setInheritanceMask(formerInheritance_); // setting a clamp stops its inheritance
    }
    ClampScope(const ClampScope&) = delete;
    ClampScope& operator=(const ClampScope&) = delete;

    const std::optional<osg::Matrixd>& getClampedProjection() const { return clamp_->getClampedProjection(); }

private:
    osg::CullSettings& settings_;
    // Holds a reference, since the settings drop theirs when the clamp is replaced.
    osg::ref_ptr<osg::CullSettings::ClampProjectionMatrixCallback> formerClamp_;
    int formerInheritance_;
    osg::ref_ptr<PaintersProjectionMatrixClamp> clamp_ = new PaintersProjectionMatrixClamp;
};

} // namespace

/// A cull visitor, so that the scene's cull callbacks run, which fills no render bins.
class PainterCull::PainterCullVisitor final : public osgUtil::CullVisitor {
public:
    // Sets up by hand what a scene view would normally give a cull visitor before the traversal.
    explicit PainterCullVisitor(PainterCull& result) : result_(result) {
        const gui_objects::Rectangle2i& area = result.viewport_;
        setComputeNearFarMode(COMPUTE_NEAR_FAR_USING_PRIMITIVES);
        // Only the sides cull, because near and far are still being worked out from what is found.
        setCullingMode(VIEW_FRUSTUM_SIDES_CULLING);
        pushViewport(new osg::Viewport(area.getXMin(), area.getYMin(), area.getWidth(), area.getHeight()));
        pushProjectionMatrix(createOrReuseMatrix(osg::Matrix::identity()));
        pushModelViewMatrix(createOrReuseMatrix(osg::Matrix::identity()), osg::Transform::RELATIVE_RF);
        // CullVisitor pushes state sets onto the current state graph and asks the current bin for
        // its stage, so both must exist even though nothing is drawn from them.
        setStateGraph(new osgUtil::StateGraph);
        setRenderStage(new osgUtil::RenderStage);
    }

    using CullVisitor::apply;
    void apply(osg::Node& node) override { cullAsUsual(node); }
    void apply(osg::Group& group) override { cullAsUsual(group); }
    void apply(osg::Transform& transform) override { cullAsUsual(transform); }
    void apply(osg::LOD& levels) override { cullAsUsual(levels); }
    void apply(osg::TexGenNode& node) override { cullAsUsual(node); }

    // The light is noted with the model-view matrix in force here, and without a test of the view,
    // since a light outside it can still shine on what is inside.
    void apply(osg::LightSource& source) override {
        const BinStateScope scope(*this, source);
        result_.lights_.addLight(*getModelViewMatrix(), source.getLight());
        traverse(source);
        recordInLayers(source);
    }

    void apply(osg::Camera& camera) override {
        // CullVisitor adopts the camera's own cull settings while it is below the camera, so the
        // clamp has to be installed there and not on the visitor.
        const ClampScope clamp(camera);
        cullAsUsual(camera);
        // The clamp is called when the base class leaves the camera's projection, so its result is
        // known only after the subtree has been culled.
        if (const auto& tight = clamp.getClampedProjection()) {
            // The former matrix is copied into the step before the camera is changed, and the
            // reference keeps the camera alive until the step runs.
            undoLater([node = osg::ref_ptr(&camera), former = camera.getProjectionMatrix()] {
                node->setProjectionMatrix(former);
            });
            camera.setProjectionMatrix(*tight);
        }
    }

    void apply(osg::Projection& projection) override {
        // A projection node has no cull settings, so here the visitor itself carries the clamp for
        // the length of the subtree.
        const ClampScope clamp(*this);
        cullAsUsual(projection);
        if (const auto& tight = clamp.getClampedProjection()) {
            undoLater([node = osg::ref_ptr(&projection), former = projection.getMatrix()] {
                node->setMatrix(former);
            });
            projection.setMatrix(*tight);
        }
    }

    void apply(osg::Geode& geode) override {
        const BinStateScope scope(*this, geode);
        if (!admit(geode))
            return;
        CullVisitor::apply(geode);
        recordInLayers(geode);
    }

    // The base class would put the drawables into render bins, so it is not called, and their
    // depths are counted here instead.
    void apply(osg::Billboard& billboard) override {
        const BinStateScope scope(*this, billboard);
        if (!admit(billboard))
            return;
        for (unsigned i = 0; i < billboard.getNumDrawables(); ++i)
            if (const osg::Drawable* drawable = billboard.getDrawable(i))
                includeInDepthRange(*drawable, true);
        recordInLayers(billboard);
    }

    void apply(osg::Drawable& drawable) override {
        const BinStateScope scope(*this, drawable);
        // Only a drawable falls back to the default bin. A group without a bin takes its layers
        // from what is below it, and so is not listed in a layer where it has nothing.
        if (!bin_)
            addLayerOf(RenderBin::Default);
        // The callback comes first because it may change the bound, as that of a text does.
        const bool hidden = isHidden(drawable);
        includeInDepthRange(drawable, false);
        if (!hidden)
            recordInLayers(drawable);
    }

private:
    /// Puts the node's render bin in force, if it names one, and collects the layers of the node and of all
    /// that is below it. At the end they join those of its parent.
    class BinStateScope {
    public:
        // The layers start out empty, so that siblings visited earlier do not leak into this node.
        // In a group of bin 10, a child of bin 3 collects the layer of 3 alone; the group then
        // holds the layers of both.
        BinStateScope(PainterCullVisitor& visitor, const osg::Node& node)
            : visitor_(visitor), outerBin_(visitor.bin_), outerLayers_(std::exchange(visitor.layers_, {})) {
            const osg::StateSet* stateSet = node.getStateSet();
            if (stateSet && stateSet->useRenderBinDetails())
                visitor.bin_ = stateSet->getBinNumber();
            if (visitor.bin_)
                visitor.addLayerOf(*visitor.bin_);
        }
        ~BinStateScope() {
            // Nodes must be recorded before this runs, because from here on the set also holds the
            // layers of the parent and of earlier siblings.
            visitor_.layers_.merge(outerLayers_);
            visitor_.bin_ = outerBin_;
        }
        BinStateScope(const BinStateScope&) = delete;
        BinStateScope& operator=(const BinStateScope&) = delete;

    private:
        PainterCullVisitor& visitor_;
        std::optional<int> outerBin_;
        std::set<PainterLayer> outerLayers_;
    };

    template <class NodeClass>
    void cullAsUsual(NodeClass& node) {
        const BinStateScope scope(*this, node);
        CullVisitor::apply(node);
        recordInLayers(node);
    }

    void addLayerOf(int bin) { layers_.insert(lookupBinLayer(result_.layerOfBin_, bin)); }

    void recordInLayers(const osg::Node& node) {
        // The first node creates its layer's entry, so there is no entry without a node.
        for (const PainterLayer layer : layers_)
            result_.layerNodes_[layer].insert(&node);
    }

    /// Counts the geode, and answers whether it is in view.
    bool admit(const osg::Geode& geode) {
        // Counted before the test, and once for each path: a geode under two parents counts twice,
        // but is in the set of visible ones once.
        ++result_.numNodesVisited_;
        if (isCulled(geode))
            return false;
        result_.visibleGeodes_.insert(&geode);
        return true;
    }

    bool isHidden(osg::Drawable& drawable) {
        osg::Callback* callback = drawable.getCullCallback();
        // A drawable's own cull test replaces the test of its box. Callbacks of another kind are
        // passed over here.
        if (const osg::DrawableCullCallback* test = callback ? callback->asDrawableCullCallback() : nullptr)
            return test->cull(this, &drawable, &getRenderInfo());
        return isCulled(drawable.getBoundingBox());
    }

    void includeInDepthRange(const osg::Drawable& drawable, bool isBillboard) {
        // An empty box has no corners to measure, and would spoil the near and far distances.
        if (drawable.getBoundingBox().valid())
            updateCalculatedNearFar(*getModelViewMatrix(), drawable, isBillboard);
    }

    void undoLater(std::function<void()> step) { result_.undo_.steps.push_back(std::move(step)); }

    PainterCull& result_;
    std::optional<int> bin_;
    std::set<PainterLayer> layers_;
};

void PainterCull::cull(osg::Node& root, unsigned traversalMask) {
    // OSG visitors are reference-counted, so this one lives on the heap and goes when the function
    // returns.
    const osg::ref_ptr visitor = new PainterCullVisitor(*this);
    visitor->setTraversalMask(traversalMask);
    root.accept(*visitor);
    for (const auto& [layer, nodes] : layerNodes_)
        layers_.insert(layer);
}

PainterCull::UndoList::~UndoList() {
    // A node reached twice may have been tightened from A to B and then to C. Going backwards
    // restores B and then A, whereas the other order would leave it at B.
    for (; !steps.empty(); steps.pop_back())
        steps.back()();
}

} // namespace kz::openscenegraph
