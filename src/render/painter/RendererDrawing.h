#pragma once

#include "render/painter/Primitives.h"
#include "scene/NodeRecords.h"

namespace kz {
class PainterRenderer;
}

// The steps of painting a drawable. Each throws `NotImplementedException` for what the renderer cannot draw.

namespace kz::openscenegraph {

class MergedStateSet;
class TextDrawable;

/// That of the drawable's geode; null unless it draws lines.
osg::ref_ptr<WideLineUserData> findWideLineUserData(const osg::Drawable& drawable);

/// Takes cap and join from the geometry's geode. A segment that is not at an end of its line gets round caps,
/// which stand in for its joins.
void applyLineStyles(PainterRenderer& renderer, const osg::Geometry& geometry, bool atEnd);

/// Replaces the renderer's arrays. It reads them in place, and may read a colour of the state set too.
void setGeometryArrays(PainterRenderer& renderer, const osg::Geometry& geometry,
                       const MergedStateSet& stateSet);

/// `lengthBefore` is the length in pixels of the line that leads up to a segment.
void drawPrimitive(PainterRenderer& renderer, const Primitive& primitive, double lengthBefore = 0);
void drawPrimitiveSet(PainterRenderer& renderer, const PrimitiveRun& run);

/// Replaces the renderer's arrays.
void drawTextDrawable(const TextDrawable& text, PainterRenderer& renderer);

} // namespace kz::openscenegraph
