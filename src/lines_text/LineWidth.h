#pragma once

#include "scene/NodeRecords.h"
#include "scene/Vocabulary.h"

namespace osg {
class StateSet;
}

namespace kz::openscenegraph {

/// Replaces whatever an earlier call set. The width is in pixels.
void applyLineWidthAndStipple(osg::StateSet& stateSet, LineStyle style, float width);

/// Brings the state set to the recorded width times the frame's pixel scale. Writes only on a change.
void rescaleLineWidth(osg::StateSet& stateSet, const LineWidthUserData& record,
                      const osg::NodeVisitor& visitor);

/// In pixels. The state set must have a width.
float getLineWidth(const osg::StateSet& stateSet);

} // namespace kz::openscenegraph
