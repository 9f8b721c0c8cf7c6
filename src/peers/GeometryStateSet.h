#pragma once

#include "peers/GeometryAppearance.h"

#include <osg/StateSet>

namespace kz::openscenegraph {

/// The state that all kinds of geometry have. It says everything about colour and light, so that nothing
/// shows through from above the peer or from what was drawn before.
osg::ref_ptr<osg::StateSet> buildStateSet(const graphics::primitive::world::GeometryPrimitive& primitive,
                                          const Appearance& appearance, const UpdateState& state);

} // namespace kz::openscenegraph
