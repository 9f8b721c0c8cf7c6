#pragma once

#include "render/peeling/PeelLayers.h"
#include "scene/RenderTimings.h"

#include <optional>

namespace kz::openscenegraph {

class TransparencyConditioningVisitor;

/// Draws a camera so that its transparent surfaces blend in the right order at every pixel, whatever their
/// order in the scene. Surfaces beyond the last layer are lost. One for each server; rendering thread only.
class DepthPeeler {
public:
    /// Draws the back layer, peels the middle one and draws the front one, in three passes more than there
    /// are layers. The visitor must have conditioned the camera, which needs a parent and a viewport.
    void peelCamera(osg::Camera& camera, osgUtil::SceneView& sceneView, RenderTimings& timings,
                    RenderStatCounts& counts, SceneRenderer& renderer,
                    TransparencyConditioningVisitor& visitor);

    /// Leaves the OpenGL objects to be deleted, or discarded, with their context's others.
    void releaseGLObjects() { layers_.reset(); }

private:
    void buildLayerResources(const osg::Viewport& viewport);

    std::optional<PeelLayers> layers_;
};

} // namespace kz::openscenegraph
