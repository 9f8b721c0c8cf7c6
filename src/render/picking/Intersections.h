#pragma once

#include "gui_objects/Rectangle.h"
#include "render/picking/StrokePixels.h"
#include "scene/Layers.h"

#include <osg/Camera>
#include <osg/Drawable>

#include <vector>

namespace kz::io_utils {
class DebugLogger;
}

namespace kz::openscenegraph {

/// Where a pick meets a drawable nearest to the eye. It borrows from the scene.
struct Intersection {
    osg::Node* node; ///< the geode
    osg::Drawable* drawable;
    PainterLayer layer;
    std::size_t childOrder; ///< greater for a geode that comes later in the scene; its drawables share one
    double distance;
    /// In the coordinates below the first matrix transform; without one, in the camera's world.
    osg::Vec3d point;
};

/// One for each pickable drawable that shows, or would show, inside the area; nearest first. An empty area
/// stands for the point at its lower left corner, and for lines and points the pixel that begins there. Lines
/// and points are hit in the pixels that OpenGL colours for them with the frame's samples.
///
/// OpenSceneGraph's intersectors will not do. They know nothing of clipping or of the width of a line, and
/// measure a rectangle's distances in each drawable's own units.
std::vector<Intersection> findIntersections(osg::Camera& camera, const gui_objects::Rectangle2i& area,
                                            const SamplePattern& samples, io_utils::DebugLogger& log);

} // namespace kz::openscenegraph
