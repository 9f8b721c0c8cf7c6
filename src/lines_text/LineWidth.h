#pragma once

#include "scene/NodeRecords.h"
#include "scene/Vocabulary.h"

namespace osg {
class StateSet;
}

namespace kz::openscenegraph {

/// Replaces whatever an earlier call set. The width is in pixels.
void applyLineWidthAndStipple(osg::StateSet& stateSet, LineStyle style, float width);

/// Gives the state set the recorded width at the pixel scale of the visitor's frame, unless it has that
/// width.
void rescaleLineWidth(osg::StateSet& stateSet, const LineWidthUserData& record,
                      const osg::NodeVisitor& visitor);

/// In pixels. The state set must have a width.
float getLineWidth(const osg::StateSet& stateSet);

} // namespace kz::openscenegraph
