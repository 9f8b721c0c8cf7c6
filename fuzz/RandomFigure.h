#pragma once

#include "Dice.h"
#include "graphics/Figure.h"

namespace fuzz {

/// Appends a camera with a small tree of objects, of any of the twenty kinds and with any values.
void addRandomCamera(graphics::Figure& figure, Dice& dice, bool withDashes);

} // namespace fuzz
