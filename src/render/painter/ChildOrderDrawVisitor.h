#pragma once

#include "render/painter/PainterCull.h"
#include "render/painter/PainterState.h"

#include <osg/NodeVisitor>

namespace kz::renderer {
class ExceptionCollection;
}

namespace kz::openscenegraph {

/// A rendering exception with the id of the scene node at which it arose.
using RenderingNodeException = RenderingException;

/// One layer of one camera, as a painter visitor gets it. All of it must outlive the visitor.
struct LayerToPaint {
    /// What is in force above the scene's root.
    const osg::StateSet& globalStateSet;
    const osg::Matrixd& projection;
    const osg::Matrixd& view;
    const osg::Viewport& viewport;

    const NodeSet& visibleGeodes;
    const NodeSet& nodes;
    const PainterLightList& lights;
    renderer::ExceptionCollection& exceptions;
};

/// Walks one layer in the order of the scene, and hands over each drawable with the state in force at it.
/// Whatever fails below a node is collected under that node's id, and the walk goes on with its next sibling.
class ChildOrderDrawVisitor : public osg::NodeVisitor {
public:
    using NodeVisitor::apply;
    void apply(osg::Node& node) override;
    void apply(osg::Camera& camera) override;
    void apply(osg::Projection& projection) override;
    void apply(osg::Transform& transform) override;
    void apply(osg::Geode& geode) override;
    void apply(osg::ClipNode& clipNode) override;
    void apply(osg::LOD& levels) override;
    /// Not implemented: a volume is drawn below one.
    void apply(osg::TexGenNode& node) override;
    /// A drawable that fails takes the rest of its geode with it.
    void apply(osg::Drawable& drawable) override;

protected:
    explicit ChildOrderDrawVisitor(const LayerToPaint& layer);

    virtual void drawDrawable(const osg::Drawable& drawable, const PainterState& state) = 0;
    /// At the end of each camera.
    virtual void flush() {}

private:
    class StateScope;

    /// Runs the work within the node's state, if the node is in the layer, and reports what it throws.
    template <class Work>
    void handle(osg::Node& node, Work work);
    void reportNodeException(const osg::Node& node, const RenderingException& exception);

    LayerToPaint layer_;
    StateSetStack stateSets_;
    ClipPlaneStacks clipPlanes_;
    osg::Matrixd projection_;
    osg::Matrixd modelView_;
    const osg::Viewport* viewport_;
    const osg::StateSet* clipModes_ = nullptr; ///< of the innermost clip node, which switch its planes on
};

} // namespace kz::openscenegraph
