#pragma once

#include "vy/Array.h"

#include <osg/Image>

namespace kz::openscenegraph {

/// Throws the host's array exceptions unless the data is a block of bytes, up to 1024 in each direction.
void checkVolumeData(const vyArray* data);

/// The data's colours under the transfer function, padded with clear texels to powers of two.
osg::ref_ptr<osg::Image> makeVolumeImage(const vyArray* data, const vyArray* transferFunction);

} // namespace kz::openscenegraph
