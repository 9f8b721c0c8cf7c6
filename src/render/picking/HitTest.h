#pragma once

#include "gui_objects/HitTestResult.h"
#include "gui_objects/Rectangle.h"
#include "render/picking/StrokePixels.h"

namespace kz::io_utils {
class DebugLogger;
}

namespace kz::openscenegraph {

class CameraList;

/// The host's object that is seen inside an area of the window, with a point on it; no hit when there is
/// none. An empty area stands for the point at its lower left corner. A later camera wins over an earlier
/// one. Lines and points are hit where a frame with these samples colours them. Rendering thread only, but
/// OpenGL is not needed.
gui_objects::HitTestResult perform_hittest(const CameraList& cameras, const gui_objects::Rectangle2i& area,
                                           const SamplePattern& samples, io_utils::DebugLogger& log);

} // namespace kz::openscenegraph
