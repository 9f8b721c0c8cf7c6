#pragma once

#include "gui_objects/Texture.h"
#include "scene/RenderingExceptions.h"
#include "scene/UserData.h"

#include <memory>

namespace osg {
class Texture;
}

namespace kz {

class PainterRenderer;

/// The channels that a texture gives the texture functions, as OpenGL keeps them by its internal format.
enum class TexelChannels { Alpha, Luminance, LuminanceAlpha, Intensity, Red, RedGreen, Rgb, Rgba };

/// On a texture: the renderer's copy of its texels, which serves every later paint.
template <int Key, class RendererObject>
class RendererObjectUserData final : public Record<Key> {
public:
    RendererObjectUserData(std::unique_ptr<RendererObject> object, TexelChannels channels)
        : object_(std::move(object)), channels_(channels) {}
    const RendererObject* get() const { return object_.get(); }
    TexelChannels getChannels() const { return channels_; }

private:
    std::unique_ptr<RendererObject> object_;
    TexelChannels channels_;
};

using ColormapUserData = RendererObjectUserData<1, gui_objects::renderer::Colormap>;
using TextureUserData = RendererObjectUserData<2, gui_objects::renderer::Texture>;

namespace openscenegraph {

using InvalidTextureException =
    FixedRenderingException<"KORVAX:KZ:InvalidTextureException",
                            "An invalid texturemap was encountered while rendering">;

/// Selects a 1-D texture as the renderer's colormap, and any other as its texture, converted to RGBA bytes
/// as OpenGL keeps them: the image's pixels are read as RGBA, and the texture's internal format keeps some of
/// their channels, with as few bits as OpenGL stores. A channel that it does not keep is one. Takes RGB,
/// RGBA, BGR, BGRA, luminance, luminance and alpha, alpha, intensity, red and red-green images of signed or
/// unsigned bytes, shorts or ints, and of floats or half floats, into the internal formats of those
/// channels, sized, floating or compressed, and gives the channels kept. Throws `InvalidTextureException`
/// when there is no image, for compressed or packed pixels, other layouts and other internal formats.
TexelChannels convertTexture(PainterRenderer& renderer, osg::Texture& texture);

} // namespace openscenegraph
} // namespace kz
