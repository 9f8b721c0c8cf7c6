/*
 * Walks the scene graph below a layer and keeps the matrices, viewport, state sets and clip planes
 * in force at the current node. Most apply methods go through handle, which skips nodes outside
 * the layer, opens a StateScope and turns exceptions into reports. Within that scope they change
 * the visitor's members freely and traverse on, since the scope puts everything back. At a
 * drawable the gathered state is passed to drawDrawable, which a subclass supplies.
 */
#include "render/painter/ChildOrderDrawVisitor.h"

#include "kzcore/ExceptionCollection.h"
#include "render/painter/RendererDrawing.h"
#include "scene/NodeRecords.h"

#include <osg/Camera>
#include <osg/ClipNode>
#include <osg/Geode>
#include <osg/LOD>
#include <osg/Projection>
#include <osg/TexGenNode>

#include <bitset>

namespace kz::openscenegraph {
namespace {

bool isClippedInSoftware(const osg::Drawable& drawable) {
    const auto line = findWideLineUserData(drawable);
    return line && line->isClippedInSoftware();
}

/// Most peers mark their drawables instead of the geode that holds them.
Cookie findSceneNodeID(const osg::Node& node) {
    if (const auto record = findUserData<NodeUserData>(node))
        return record->getSceneNodeID();
    // Only the first drawable is asked. A drawable without a record is no geode, so the recursion
    // ends there with a default Cookie, as it does for a geode without children.
    const osg::Geode* geode = node.asGeode();
    return geode && geode->getNumChildren() > 0 ? findSceneNodeID(*geode->getChild(0)) : Cookie();
}

} // namespace

/// When it ends, the visitor's state is again what it was when it began.
class ChildOrderDrawVisitor::StateScope {
public:
    /// The state set may be null.
    StateScope(ChildOrderDrawVisitor& visitor, const osg::StateSet* stateSet)
        : visitor_(visitor),
          projection_(visitor.projection_),
          modelView_(visitor.modelView_),
          viewport_(visitor.viewport_),
          clipModes_(visitor.clipModes_),
          pushedStateSet_(stateSet != nullptr) {
        if (stateSet)
            visitor.stateSets_.push(*stateSet);
    }
    // The pops take whatever is on top, so scopes must end in the reverse order of their
    // beginning. As local variables they do.
    ~StateScope() { // NOLINT(bugprone-exception-escape): it pops only what it pushed
        visitor_.projection_ = projection_;
        visitor_.modelView_ = modelView_;
        visitor_.viewport_ = viewport_;
        visitor_.clipModes_ = clipModes_;
        for (unsigned number = 0; number < pushedPlanes_.size(); ++number)
            if (pushedPlanes_[number])
                visitor_.clipPlanes_.pop(number);
        if (pushedStateSet_)
            visitor_.stateSets_.pop();
    }
    StateScope(const StateScope&) = delete;
    StateScope& operator=(const StateScope&) = delete;

    /// Replaces a plane that this scope gave the same number. Throws `std::out_of_range` for a number that
    /// OpenGL does not promise.
    void pushClipPlane(unsigned number, const osg::Plane& plane) {
        // The test throws for a number out of range before any stack is touched. An earlier plane
        // of this number is popped first, so that the scope owns at most one for each number and
        // the destructor's single pop is enough.
        if (pushedPlanes_.test(number))
            visitor_.clipPlanes_.pop(number);
        visitor_.clipPlanes_.push(number, plane);
        pushedPlanes_.set(number);
    }

private:
    ChildOrderDrawVisitor& visitor_;
    osg::Matrixd projection_;
    osg::Matrixd modelView_;
    const osg::Viewport* viewport_;
    const osg::StateSet* clipModes_;
    bool pushedStateSet_;
    std::bitset<ClipPlaneStacks::numPlanes> pushedPlanes_;
};

ChildOrderDrawVisitor::ChildOrderDrawVisitor(const LayerToPaint& layer)
    : NodeVisitor(NODE_VISITOR, TRAVERSE_ACTIVE_CHILDREN),
      layer_(layer),
      projection_(layer.projection),
      modelView_(layer.view),
      viewport_(&layer.viewport) {
    // The winding there is that of the last frame, which may have been drawn upside down.
    const osg::ref_ptr global = new osg::StateSet(layer.globalStateSet);
    // Removed from a copy, since the layer's own set is const. The copy is pushed outside any
    // scope, so it stays at the bottom of the stack for the whole walk.
    global->removeAttribute(osg::StateAttribute::FRONTFACE);
    stateSets_.push(*global);
}

template <class Work>
void ChildOrderDrawVisitor::handle(osg::Node& node, Work work) {
    // This drops the whole subtree as well, because the work that would traverse it does not run.
    if (!layer_.nodes.contains(&node))
        return;
    // The scope lies inside the try block, so the state is restored before the report is made. The
    // exception stops here, so the nodes above do not report it again.
    try {
        const StateScope scope(*this, node.getStateSet());
        work();
    } catch (const RenderingException& exception) {
        reportNodeException(node, exception);
    } catch (...) {
        reportNodeException(node, BadExceptionException());
    }
}

void ChildOrderDrawVisitor::apply(osg::Node& node) {
    handle(node, [&] { traverse(node); });
}

void ChildOrderDrawVisitor::apply(osg::Camera& camera) {
    handle(camera, [&] {
        // The camera's matrices replace those from above instead of being multiplied with them.
        // Without a viewport of its own, the camera keeps the one in force.
        modelView_ = camera.getViewMatrix();
        projection_ = camera.getProjectionMatrix();
        if (camera.getViewport())
            viewport_ = camera.getViewport();
        traverse(camera);
        // Called before the scope ends, while the camera's matrices and viewport are still in
        // force.
        flush();
    });
}

void ChildOrderDrawVisitor::apply(osg::Projection& projection) {
    handle(projection, [&] {
        projection_ = projection.getMatrix();
        traverse(projection);
    });
}

void ChildOrderDrawVisitor::apply(osg::Transform& transform) {
    handle(transform, [&] {
        osg::Matrixd local;
        transform.computeLocalToWorldMatrix(local, this);
        modelView_.preMult(local);
        traverse(transform);
    });
}

void ChildOrderDrawVisitor::apply(osg::Geode& geode) {
    if (layer_.visibleGeodes.contains(&geode))
        handle(geode, [&] { traverse(geode); });
}

void ChildOrderDrawVisitor::apply(osg::ClipNode& clipNode) {
    StateScope scope(*this, clipNode.getStateSet());
    // Set after the scope has saved the outer value, so a nested clip node hides the outer one's
    // modes for its own subtree only.
    clipModes_ = clipNode.getStateSet();
    // The planes are stored in clip space. Points get there by modelView_ and then projection_; a
    // plane needs the inverse of that product, which is the product of the inverses in reverse
    // order.
    const osg::Matrixd clipToLocal = osg::Matrixd::inverse(projection_) * osg::Matrixd::inverse(modelView_);
    for (const osg::ref_ptr<osg::ClipPlane>& clipPlane : clipNode.getClipPlaneList()) {
        osg::Plane plane(clipPlane->getClipPlane());
        plane.transformProvidingInverse(clipToLocal);
        scope.pushClipPlane(clipPlane->getClipPlaneNum(), plane);
    }
    traverse(clipNode);
}

// The traverse of osg::LOD would pick children by its own ranges, so the call goes past it to the
// plain group traversal.
void ChildOrderDrawVisitor::apply(osg::LOD& levels) {
    // The cull has chosen the level: the others are not in the layer.
    handle(levels, [&] { levels.osg::Group::traverse(*this); });
}

void ChildOrderDrawVisitor::apply(osg::TexGenNode& node) {
    // Thrown inside handle, so that it is reported under this node and the walk goes on with the
    // siblings. Nothing below the node is visited.
    handle(node, [&] { throw NotImplementedException(node.className()); });
}

void ChildOrderDrawVisitor::apply(osg::Drawable& drawable) {
    if (!layer_.nodes.contains(&drawable))
        return;
    // Opened before the second scope, so that the clip node's modes land above the drawable's own
    // set on the stack.
    const StateScope scope(*this, drawable.getStateSet());
    // A wide line switches the clip planes off only because frames cut it in software, at the innermost ones.
    const StateScope planesOn(*this, isClippedInSoftware(drawable) ? clipModes_ : nullptr);
    drawDrawable(drawable,
                 {projection_, modelView_, viewport_, stateSets_.top(), clipPlanes_.tops(), layer_.lights});
}

void ChildOrderDrawVisitor::reportNodeException(const osg::Node& node, const RenderingException& exception) {
    layer_.exceptions.addException(
        RenderingNodeException(exception.getIdentifier(), exception.getText(), findSceneNodeID(node)));
}

} // namespace kz::openscenegraph
