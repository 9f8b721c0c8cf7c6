#pragma once

#include "vy/Array.h"

#include <osg/Texture1D>
#include <osg/Texture2D>

namespace kz::openscenegraph {

/// A texture over a host image that works in any context. An image above the size limit is reduced to it, and
/// where sizes must be powers of two it fills only a corner of the texture. Each upload records what it
/// found, on the rendering thread; a `TexCoordArray` makes up for the corner.
template <class Base>
class ScaledTexture final : public Base {
public:
    explicit ScaledTexture(osg::Image* image) : Base(image) {}

    /// Asks the context, and remembers the answer.
    bool checkNonPowerOfTwoSupport(const osg::State& state) const;
    /// True until a context has said otherwise.
    bool isNonPowerOfTwoSupported() const { return nonPowerOfTwoSupported_; }

    /// The share of the width and of the height that the image covers.
    const osg::Vec2d& getScale() const { return scale_; }
    void recordScale(const osg::Vec2d& scale) const { scale_ = scale; }

private:
    // OpenSceneGraph uploads through a constant texture.
    mutable bool nonPowerOfTwoSupported_ = true;
    mutable osg::Vec2d scale_{1, 1};
};

using ScaledTexture1D = ScaledTexture<osg::Texture1D>;
using ScaledTexture2D = ScaledTexture<osg::Texture2D>;

/// Both take what a `SharedImage` takes, and throw as it does.
osg::ref_ptr<ScaledTexture1D> createScaledTexture1D(const vyArray* colormap);
osg::ref_ptr<ScaledTexture2D> createScaledTexture2D(const vyArray* image);

} // namespace kz::openscenegraph
