/*
 * Uploads a host image as a 1D or 2D texture, shrinking it to the size limit of the context and,
 * where sizes must be powers of two, padding it with its own edge. The create functions attach a
 * builder as the subload callback. Its load has layOut ask the context and record the scale in the
 * texture, then has loadImage send the pixels in place or as a resampled copy. The recorded scale
 * is therefore that of the latest load, and stays at its initial 1 until there has been one.
 */
#include "arrays/ScaledTextures.h"

#include "arrays/Images.h"
#include "arrays/SharedImage.h"
#include "scene/ScopeExit.h"

#include <osg/GLExtensions>
#include <osg/GLU>
#include <osg/State>

#include <algorithm>

namespace kz::openscenegraph {
namespace {

/// How one direction of an image goes into a texture.
struct Extent {
    int pixels;  ///< of the image
    int covered; ///< the texels that show it
    int texels;

    // With a limit of 4096 and powers of two required, 300 pixels cover 300 of 512 texels, a scale
    // of about 0.586. Where any size will do, it is 1.
    double scale() const { return static_cast<double>(covered) / texels; }
    // Equal counts need neither shrinking nor padding, so loadImage can send the image's own
    // memory.
    bool isExact() const { return pixels == texels; }

    /// The texels beyond the image repeat its edge, so coordinates clamp as they do without them.
    std::size_t pixelAt(int texel) const {
        const double place = std::min(texel, covered - 1) * (static_cast<double>(pixels) / covered);
        // Rounds to the nearest pixel, and a half downwards: 3 pixels on 2 texels put texel 1 at
        // 1.5, which gives pixel 1. The largest place is pixels - pixels / covered, which is at
        // most pixels - 1, so the index stays inside the image.
        return static_cast<std::size_t>(std::ceil(place - 0.5));
    }
};

struct Layout {
    Extent s, t;
};

/// Decides how the image goes into the context, and tells the texture.
template <class Base>
Layout layOut(const Base& base, const osg::State& state) {
    // The callback interface passes the base type. A texture that is not a ScaledTexture makes
    // this cast throw std::bad_cast.
    const auto& texture = dynamic_cast<const ScaledTexture<Base>&>(base);
    const bool anySize = texture.checkNonPowerOfTwoSupport(state);
    const auto extent = [&](int pixels) {
        // Limiting comes before rounding up, so a limit that is a power of two is never exceeded:
        // 5000 pixels under a limit of 4096 give 4096 covered and 4096 texels.
        const int covered = std::min(pixels, state.get<osg::GLExtensions>()->maxTextureSize);
        return Extent{pixels, covered, anySize ? covered : nextPowerOfTwo(covered)};
    };
    const Layout layout{extent(texture.getImage()->s()), extent(texture.getImage()->t())};
    texture.recordScale({layout.s.scale(), layout.t.scale()});
    return layout;
}

/// Averages neighbouring entries. Null without memory.
osg::ref_ptr<const osg::Image> reduceColormap(const osg::Image& colormap, int width) {
    const osg::ref_ptr reduced = new osg::Image;
    reduced->allocateImage(width, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE);
    // A pixel is four bytes, so a row ends on a four-byte boundary and needs no padding.
    osg::PixelStorageModes modes;
    if (!reduced->data() ||
        osg::gluScaleImage(&modes, GL_RGBA, colormap.s(), 1, GL_UNSIGNED_BYTE, colormap.data(), width, 1,
                           GL_UNSIGNED_BYTE, reduced->data()) != GL_NO_ERROR)
        return nullptr;
    return reduced;
}

/// Null without memory.
std::unique_ptr<osg::Vec4ub[]> resample(const osg::Image& image, const Layout& layout) {
    const auto* pixels = static_cast<const osg::Vec4ub*>(image.getDataPointer());
    const std::size_t size = static_cast<std::size_t>(layout.s.texels) * layout.t.texels;
    // The non-throwing new turns a lack of memory into null, and loadImage then uploads nothing
    // instead of letting an exception escape into the drawing code.
    std::unique_ptr<osg::Vec4ub[]> texels(new (std::nothrow) osg::Vec4ub[size]);
    if (osg::Vec4ub* out = texels.get())
        for (int row = 0; row < layout.t.texels; ++row)
            for (int column = 0; column < layout.s.texels; ++column)
                *out++ = pixels[layout.t.pixelAt(row) * image.s() + layout.s.pixelAt(column)];
    return texels;
}

/// Calls `texImage` with the texels, tightly packed.
template <class TexImage>
void loadImage(const osg::Image& image, const Layout& layout, TexImage texImage) {
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    const ScopeExit restore([] { glPopClientAttrib(); });
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Zero takes the row length from the width of the upload. A length left over from other code
    // would shift each row against the one before.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);

    if (layout.s.isExact() && layout.t.isExact())
        texImage(image.data());
    else if (const auto texels = resample(image, layout))
        texImage(texels.get());
}

class TextureBuilder1D final : public osg::Texture1D::SubloadCallback {
public:
    void load(const osg::Texture1D& texture, osg::State& state) const override {
        Layout layout = layOut(texture, state);
        osg::ref_ptr<const osg::Image> colormap = texture.getImage();
        // Surplus entries are averaged here, because resample would just skip them. With pixels
        // set to the reduced width, loadImage has nothing left to do but pad. The scale recorded
        // earlier still holds, since it depends on covered and texels alone.
        if (layout.s.pixels > layout.s.covered) {
            colormap = reduceColormap(*colormap, layout.s.covered);
            layout.s.pixels = layout.s.covered;
        }
        if (!colormap)
            return;
        loadImage(*colormap, layout, [&](const void* texels) {
            glTexImage1D(GL_TEXTURE_1D, 0, GL_RGBA, layout.s.texels, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
        });
        texture.setNumMipmapLevels(1);
        // Otherwise the image counts as changed, and is loaded again in every frame.
        texture.getModifiedCount(state.getContextID()) = texture.getImage()->getModifiedCount();
    }
    // OpenSceneGraph calls this in place of load once the texture object exists. What load sent
    // stays in force.
    void subload(const osg::Texture1D&, osg::State&) const override {}
};

class TextureBuilder2D final : public osg::Texture2D::SubloadCallback {
public:
    /// Neither the image nor the limits of a context ever change.
    bool textureObjectValid(const osg::Texture2D&, osg::State&) const override { return true; }

    void load(const osg::Texture2D& texture, osg::State& state) const override {
        const Layout layout = layOut(texture, state);
        loadImage(*texture.getImage(), layout, [&](const void* texels) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, layout.s.texels, layout.t.texels, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, texels);
        });
        // The callback does the upload, so the texture must be told its size here: that of the
        // texels, padding included, not that of the image.
        texture.setTextureSize(layout.s.texels, layout.t.texels);
        texture.setNumMipmapLevels(1);
    }
    void subload(const osg::Texture2D&, osg::State&) const override {}
};

template <class Texture, class Builder>
osg::ref_ptr<Texture> createScaledTexture(const vyArray* pixels, osg::Texture::FilterMode minification) {
    const osg::ref_ptr image = new SharedImage(pixels);
    osg::ref_ptr texture = new Texture(image);
    texture->setWrap(osg::Texture::WRAP_S, osg::Texture::CLAMP_TO_EDGE);
    texture->setWrap(osg::Texture::WRAP_T, osg::Texture::CLAMP_TO_EDGE);
    texture->setFilter(osg::Texture::MIN_FILTER, minification);
    texture->setFilter(osg::Texture::MAG_FILTER, osg::Texture::NEAREST);
    // Fitting the size is the builder's work. A resize by OpenSceneGraph would act on the image,
    // whose pixels belong to the host.
    texture->setResizeNonPowerOfTwoHint(false);
    texture->setSubloadCallback(new Builder);
    return texture;
}

} // namespace

template <class Base>
bool ScaledTexture<Base>::checkNonPowerOfTwoSupport(const osg::State& state) const {
    // The answer depends on the minification filter as well as on the context. One field serves
    // all contexts, so it holds the answer of the one asked last.
    nonPowerOfTwoSupported_ = state.get<osg::GLExtensions>()->isNonPowerOfTwoTextureSupported(
        this->getFilter(osg::Texture::MIN_FILTER));
    return nonPowerOfTwoSupported_;
}

// The header only declares checkNonPowerOfTwoSupport, so code elsewhere links against these two
// instances.
template class ScaledTexture<osg::Texture1D>;
template class ScaledTexture<osg::Texture2D>;

osg::ref_ptr<ScaledTexture1D> createScaledTexture1D(const vyArray* colormap) {
    return createScaledTexture<ScaledTexture1D, TextureBuilder1D>(colormap, osg::Texture::LINEAR);
}

osg::ref_ptr<ScaledTexture2D> createScaledTexture2D(const vyArray* image) {
    auto texture = createScaledTexture<ScaledTexture2D, TextureBuilder2D>(image, osg::Texture::NEAREST);
    texture->setDataVariance(osg::Object::DYNAMIC);
    return texture;
}

} // namespace kz::openscenegraph
