/*
 * Names the drawing modes and hints by fixed integer values.
 */
#pragma once

namespace gui_objects::scene_server {

enum class RenderMode : int { Painter = 0, OpenGL = 1 };
enum class RenderingHints : int { GraphicsSmoothing = 1 };

} // namespace gui_objects::scene_server
