#include "render/peeling/DepthPeeler.h"

#include "render/peeling/ProjectionMatrixClamp.h"
#include "render/peeling/TransparencyConditioningVisitor.h"
#include "scene/DepthPeelingControls.h"
#include "scene/Layers.h"
#include "scene/ParentLinks.h"
#include "scene/ScopeExit.h"
#include "scene/VisitorRecords.h"

#include <osg/FrameBufferObject>
#include <osgUtil/SceneView>

#include <span>

namespace kz::openscenegraph {
namespace {

/// A camera that draws into textures leaves the default framebuffer bound, which need not be the canvas's.
class FramebufferBindingGuard {
public:
    explicit FramebufferBindingGuard(osg::State& state) : extensions_(*state.get<osg::GLExtensions>()) {
        glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &binding_);
    }
    ~FramebufferBindingGuard() { extensions_.glBindFramebuffer(GL_FRAMEBUFFER_EXT, binding_); }
    FramebufferBindingGuard(const FramebufferBindingGuard&) = delete;
    FramebufferBindingGuard& operator=(const FramebufferBindingGuard&) = delete;

private:
    const osg::GLExtensions& extensions_;
    GLint binding_ = 0;
};

[[nodiscard]] auto adopt(osg::Group& parent, osg::Node& child) {
    parent.addChild(readyForParent(child));
    return ScopeExit([&] { parent.removeChild(&child); });
}

/// The passes that draw the middle layer of one camera. Other cameras stand in for it, one at a time.
struct MiddlePasses {
    osg::Camera& camera;
    osgUtil::SceneView& sceneView;
    RenderTimings& timings;
    RenderStatCounts& counts;
    SceneRenderer& renderer;

    void drawThrough(osg::Camera& standIn) const {
        const ScopeExit unhide([this, mask = camera.getNodeMask()] { camera.setNodeMask(mask); });
        camera.setNodeMask(camera.getNodeMask() & ~RenderPass::AllLayers);
        const auto placed = adopt(*camera.getParent(0), standIn);
        renderer.draw(timings, counts, sceneView, RenderPass::MiddleLayer);
    }

    void drawLayer(const PeelLayers::Layer& layer) const {
        layer.camera->setReferenceFrame(camera.getReferenceFrame());
        layer.camera->setViewMatrix(camera.getViewMatrix());
        layer.camera->setCullingMode(camera.getCullingMode());

        // The layers have one sample whatever the canvas has. Lines that took them for smoothed would bring a
        // program of their own, and so escape the comparison with the layer before.
        const ScopedUserData<GraphicsSmoothingMode> unsmoothed(*sceneView.getCullVisitor(),
                                                               new GraphicsSmoothingMode(1));
        const FramebufferBindingGuard binding(*sceneView.getState());
        const auto filled = adopt(*layer.contentParent, *camera.getChild(0));
        drawThrough(*layer.camera);
    }

    /// Gives the projection, fitted to the depths of all that is in view.
    osg::Matrixd drawOpaqueLayer(const PeelLayers::Layer& layer) const {
        const osg::ref_ptr clamp = new ProjectionMatrixClamp(*sceneView.getCullVisitor());
        layer.camera->setClampProjectionMatrixCallback(clamp);
        layer.camera->setProjectionMatrix(camera.getProjectionMatrix());
        drawLayer(layer);
        return clamp->getProjection().value_or(camera.getProjectionMatrix());
    }

    void peel(PeelLayers& layers, TransparencyConditioningVisitor& visitor) const {
        GLint frame = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &frame);
        layers.setFrame(frame, *camera.getViewport());
        visitor.usePointSpritesForSmoothPoints(*camera.getViewport());
        visitor.hideTransparentDrawables();
        layers.setProjection(drawOpaqueLayer(layers.getLayers().front()));

        visitor.showTransparentDrawables();
        visitor.hideOpaqueGeodes();
        for (const PeelLayers::Layer& layer : std::span(layers.getLayers()).subspan(1))
            drawLayer(layer);
        visitor.restoreOpaqueGeodes();
        visitor.restoreSmoothPoints();

        layers.getCompositeCamera().setViewport(camera.getViewport());
        drawThrough(layers.getCompositeCamera());
    }
};

} // namespace

void DepthPeeler::peelCamera(osg::Camera& camera, osgUtil::SceneView& sceneView, RenderTimings& timings,
                             RenderStatCounts& counts, SceneRenderer& renderer,
                             TransparencyConditioningVisitor& visitor) {
    buildLayerResources(*camera.getViewport());
    renderer.draw(timings, counts, sceneView, RenderPass::BackLayer);
    MiddlePasses{camera, sceneView, timings, counts, renderer}.peel(*layers_, visitor);
    renderer.draw(timings, counts, sceneView, RenderPass::FrontLayer);
}

void DepthPeeler::buildLayerResources(const osg::Viewport& viewport) {
    // OpenGL cannot draw into an empty texture.
    const PeelLayers::Shape shape{.width = std::max(static_cast<int>(viewport.width()), 1),
                                  .height = std::max(static_cast<int>(viewport.height()), 1),
                                  .numLayers = DepthPeelingControls::instance().getNumLayers()};
    if (!layers_ || layers_->getShape() != shape)
        layers_.emplace(shape);
}

} // namespace kz::openscenegraph
