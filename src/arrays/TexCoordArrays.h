#pragma once

#include "arrays/Expansion.h"
#include "arrays/ScaledTextures.h"
#include "arrays/SharedArrays.h"

namespace kz::openscenegraph {

/// Coordinates that span the image of a scaled texture from 0 to 1, whatever part of the texture that covers.
///
/// The values themselves are never scaled. Chunks, clipped copies and the painter read them before any
/// context has seen the texture, and after a restart the context may be another.
template <class Texture>
class TexCoordArray {
public:
    virtual ~TexCoordArray() = default;

    /// The texture matrix that scales the coordinates as they are drawn, for the state set that holds the
    /// texture. Null without a texture.
    osg::ref_ptr<osg::StateAttribute> makeScaling() const;

protected:
    /// A texture of another class counts as none.
    explicit TexCoordArray(const osg::Texture* texture) : texture_(dynamic_cast<const Texture*>(texture)) {}

private:
    osg::ref_ptr<const Texture> texture_;
};

using TexCoordArray1D = TexCoordArray<ScaledTexture1D>;
using TexCoordArray2D = TexCoordArray<ScaledTexture2D>;

/// Makes coordinate arrays of one class on one texture, which may be null.
template <class Coordinates, class Element>
class TexCoordArrayFactory final : public ArrayFactory<Element> {
public:
    explicit TexCoordArrayFactory(const osg::Texture* texture) : texture_(texture) {}
    osg::ref_ptr<osg::Array> create(const vyArray* data) const override {
        return new Coordinates(data, texture_);
    }

private:
    osg::ref_ptr<const osg::Texture> texture_;
};

/// Starts empty, whatever the host's data, and is filled by its user.
template <class Element, class Texture>
class CopiedTexCoordArray final : public StockArrayOf<Element>, public TexCoordArray<Texture> {
public:
    using ArrayFactory = TexCoordArrayFactory<CopiedTexCoordArray, Element>;
    CopiedTexCoordArray(const vyArray*, const osg::Texture* texture) : TexCoordArray<Texture>(texture) {}
};

/// Shows the host's data in place. Throws as `checkHostArray` does.
template <class Element, class Texture>
class SharedTexCoordArray final : public SharedTemplateArray<Element>, public TexCoordArray<Texture> {
public:
    using ArrayFactory = TexCoordArrayFactory<SharedTexCoordArray, Element>;
    SharedTexCoordArray(const vyArray* data, const osg::Texture* texture)
        : SharedTemplateArray<Element>(data), TexCoordArray<Texture>(texture) {}
};

using CopiedTexCoordArray1D = CopiedTexCoordArray<float, ScaledTexture1D>;
using CopiedTexCoordArray2D = CopiedTexCoordArray<osg::Vec2f, ScaledTexture2D>;
using SharedTexCoordArray1D = SharedTexCoordArray<float, ScaledTexture1D>;
using SharedTexCoordArray2D = SharedTexCoordArray<osg::Vec2f, ScaledTexture2D>;

} // namespace kz::openscenegraph
