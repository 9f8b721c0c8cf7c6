#include "arrays/TexCoordArrays.h"

#include <osg/TexMat>

namespace kz::openscenegraph {
namespace {

/// Within a texture unit OpenSceneGraph applies the texture first, so its upload has recorded the scale.
template <class Texture>
class TextureScaling final : public osg::TexMat {
public:
    explicit TextureScaling(const Texture& texture) : texture_(&texture) {}

    void apply(osg::State&) const override {
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        if (!texture_->isNonPowerOfTwoSupported())
            glScaled(texture_->getScale().x(), texture_->getScale().y(), 1);
        glMatrixMode(GL_MODELVIEW);
    }

private:
    osg::ref_ptr<const Texture> texture_;
};

} // namespace

template <class Texture>
osg::ref_ptr<osg::StateAttribute> TexCoordArray<Texture>::makeScaling() const {
    return texture_ ? new TextureScaling<Texture>(*texture_) : nullptr;
}

template class TexCoordArray<ScaledTexture1D>;
template class TexCoordArray<ScaledTexture2D>;

} // namespace kz::openscenegraph
