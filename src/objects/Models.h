#pragma once

#include "gui_objects/Geometry.h"
#include "kzcore/Exceptions.h"

#include <osg/Node>

// Reading and measuring the models of `ModelFile` objects.

namespace kz::openscenegraph {

/// Its argument says what is wrong with the file.
using FailedToLoadModelException = KeyedException<"KORVAX:kzcore:ModelFile", "FailedToLoadModel">;
using BadBoundingVolumeException = KeyedException<"KORVAX:kzcore:ModelFile", "BadBoundingVolume">;
using InvalidTreeForBoundsException =
    fl::except::InternalException<"Invalid scene tree for computing bounds">;

/// Throws `FailedToLoadModelException` for a name that is not that of a regular file, for a file in a format
/// that is not read, empty, cut short or that its reader fails on, for one whose name or contents ask for a
/// command, a script or a download, and for every file once the library has ended.
osg::ref_ptr<osg::Node> readModel(const std::string& fileName);

/// The box around all geodes. Throws `InvalidTreeForBoundsException` for a model that holds a transform or
/// nothing to measure.
gui_objects::BoundingVolume computeBounds(osg::Node& model);

/// The box around the bounding sphere.
gui_objects::BoundingVolume computeLooseBounds(const osg::Node& model);

} // namespace kz::openscenegraph
