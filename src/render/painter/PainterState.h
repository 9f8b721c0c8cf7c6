#pragma once

#include "render/painter/PainterLightList.h"
#include "render/painter/PainterStateStacks.h"

#include <osg/Viewport>

namespace kz::openscenegraph {

/// All that decides how a drawable is painted, so that it can be painted later and in any order.
struct PainterState {
    osg::Matrixd projection;
    osg::Matrixd modelView;
    osg::ref_ptr<const osg::Viewport> viewport;     ///< never null
    std::shared_ptr<const MergedStateSet> stateSet; ///< never null
    ClipPlaneStacks::Planes clipPlanes;             ///< in clip coordinates
    const PainterLightList& lights;
};

} // namespace kz::openscenegraph
