/*
 * Writes a line's width and stipple into a state set, and writes both again when a frame's pixel
 * scale calls for another width. The width stored in the state set is the only memory of the last
 * write.
 */
#include "lines_text/LineWidth.h"

#include "peers/PeerState.h"
#include "scene/VisitorRecords.h"

#include <osg/LineWidth>
#include <osg/StateSet>

namespace kz::openscenegraph {

void applyLineWidthAndStipple(osg::StateSet& stateSet, LineStyle style, float width) {
    // Wide dashes turn smoothing on, and it must not outlast a scaled frame.
    stateSet.removeMode(GL_LINE_SMOOTH);
    applyClampedLineWidth(stateSet, width);
    applyLineStipple(stateSet, style, width);
}

void rescaleLineWidth(osg::StateSet& stateSet, const LineWidthUserData& record,
                      const osg::NodeVisitor& visitor) {
    // Only the vertical scale counts: a recorded width of 1.5 under a scale of (3, 2) gives 3
    // pixels.
    const auto width = static_cast<float>(record.getLineWidth() * getPixelScale(visitor).y());
    if (width != getLineWidth(stateSet))
        applyLineWidthAndStipple(stateSet, record.getFlag(), width);
}

float getLineWidth(const osg::StateSet& stateSet) {
    return static_cast<const osg::LineWidth*>(stateSet.getAttribute(osg::StateAttribute::LINEWIDTH))
        ->getWidth();
}

} // namespace kz::openscenegraph
