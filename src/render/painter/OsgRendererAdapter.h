#pragma once

#include "render/painter/DepthSortItem.h"

namespace kz {

class PainterRenderer;
namespace io_utils {
class DebugLogger;
}
namespace renderer {
class ExceptionCollection;
}

/// Paints drawables of the scene graph with the host's renderer. Each gets its whole state, so that nothing
/// that the renderer remembers of one can show in the next.
class OsgRendererAdapter {
public:
    /// Both must outlive the adapter. Unsupported state is added to the collection, and is no failure.
    OsgRendererAdapter(PainterRenderer& renderer, renderer::ExceptionCollection& exceptions)
        : renderer_(renderer), exceptions_(exceptions) {}

    /// These throw when the drawable cannot be painted.
    void drawGeometry(const osg::Geometry& geometry, const openscenegraph::PainterState& state);
    void drawText(const openscenegraph::TextDrawable& text, const openscenegraph::PainterState& state);

    /// Paints the items from back to front, and leaves them in another order. Failures are added to the
    /// collection; after more than a hundred that are no `RenderingException`, the rest is given up.
    void renderDepthSorted(std::vector<openscenegraph::DepthSortItem>& items, io_utils::DebugLogger& log);

private:
    class MyRenderFunctor;

    /// False when a clip plane had to be skipped, for want of a normal.
    bool applyState(const openscenegraph::PainterState& state);
    bool applyClipPlanes(const openscenegraph::PainterState& state);
    void applyLights(const openscenegraph::PainterState& state);

    PainterRenderer& renderer_;
    renderer::ExceptionCollection& exceptions_;
};

} // namespace kz
