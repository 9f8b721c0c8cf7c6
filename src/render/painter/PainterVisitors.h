#pragma once

#include "render/painter/ChildOrderDrawVisitor.h"

namespace kz {
class PainterRenderer;
namespace io_utils {
class DebugLogger;
}
} // namespace kz

// The visitors that paint one layer when the scene's root accepts it. They paint geometries and texts, and
// report any other drawable as not implemented. All arguments must outlive the visitor.

namespace kz::openscenegraph {

/// Paints in the order of the scene.
osg::ref_ptr<osg::NodeVisitor> makePainterCODVisitor(const LayerToPaint& layer, PainterRenderer& renderer);

/// Collects the primitives below each camera, and paints them from back to front when it leaves the camera.
osg::ref_ptr<osg::NodeVisitor>
makePainterDepthSortVisitor(const LayerToPaint& layer, PainterRenderer& renderer, io_utils::DebugLogger& log);

} // namespace kz::openscenegraph
