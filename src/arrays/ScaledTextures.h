#pragma once

#include "vy/Array.h"

#include <osg/Texture1D>
#include <osg/Texture2D>

/// Textures over host images that work in any context. An image above the size limit is reduced to it, and
/// where sizes must be powers of two it fills only a corner of the texture.
///
/// The texture matrix makes up for that corner, so texture coordinates are plain arrays (`expandFloatData`,
/// `expandVec2Data`) that span the image from 0 to 1 for everyone who reads them.
namespace kz::openscenegraph {

/// Both take what a `SharedImage` takes, and throw as it does.
osg::ref_ptr<osg::Texture1D> createScaledTexture1D(const vyArray* colormap);
osg::ref_ptr<osg::Texture2D> createScaledTexture2D(const vyArray* image);

/// Puts one of these textures on unit 0, together with its texture matrix. The mode is left to the caller.
void attachScaledTexture(osg::StateSet& stateSet, osg::Texture& texture);

} // namespace kz::openscenegraph
