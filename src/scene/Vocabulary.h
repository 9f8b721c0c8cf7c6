#pragma once

#include "graphics/Enumerations.h"
#include "gui_objects/Cookie.h"

/// Marks the few definitions that the library lets a host see; module/exports.map must name them too.
#define VANTOR_EXPORT __attribute__((visibility("default")))

namespace kz::openscenegraph {

/// The host's words that the whole library speaks.
using graphics::datatype::ColorBinding;
using graphics::datatype::ColorType;
using graphics::datatype::Layer;
using graphics::datatype::LineStyle;
using graphics::datatype::NormalBinding;
using graphics::datatype::PickableParts;
using gui_objects::Cookie;

} // namespace kz::openscenegraph
