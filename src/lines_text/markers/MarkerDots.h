#pragma once

#include "lines_text/markers/MarkerPlan.h"

#include <osg/Geode>

namespace kz::openscenegraph {

/// In pixels.
float dotDiameter(const MarkerShape& shape);

/// OpenGL points in the edge colours, which must be bytes. They keep their size at any pixel scale.
osg::ref_ptr<osg::Geode> buildPointMarkerGeometry(const MarkerPlan& plan);

} // namespace kz::openscenegraph
