#pragma once

#include "graphics/Scene.h"

namespace test {

inline constexpr int samplerWidth = 48, samplerHeight = 36;

/// Adds a little of everything that takes memory or OpenGL objects. The centre of the canvas shows a face,
/// with a translucent one before it.
void addSampler(graphics::Figure& figure);
void removeCameras(graphics::Figure& figure);

} // namespace test
