#pragma once

#include "gui_objects/CData.h"

#include <memory>

namespace kz::openscenegraph {

class OsgSceneServer;

/// Paints the scene with Java 2D. Rendering thread. A missing Java class or member is thrown.
std::unique_ptr<gui_objects::CData> paintJavaImage(OsgSceneServer& server, int width, int height);

} // namespace kz::openscenegraph
