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

/// On a texture: the renderer's copy of its texels, which serves every later paint.
template <int Key, class RendererObject>
class RendererObjectUserData final : public Record<Key> {
public:
    explicit RendererObjectUserData(std::unique_ptr<RendererObject> object) : object_(std::move(object)) {}
    const RendererObject* get() const { return object_.get(); }

private:
    std::unique_ptr<RendererObject> object_;
};

using ColormapUserData = RendererObjectUserData<1, gui_objects::renderer::Colormap>;
using TextureUserData = RendererObjectUserData<2, gui_objects::renderer::Texture>;

namespace openscenegraph {

using InvalidTextureException =
    FixedRenderingException<"KORVAX:KZ:InvalidTextureException",
                            "An invalid texturemap was encountered while rendering">;

/// Selects a 1-D texture as the renderer's colormap, and any other as its texture, converted to RGBA bytes.
/// Takes RGB, RGBA, BGR, BGRA, luminance, luminance and alpha, alpha, intensity, red and red-green images of
/// signed or unsigned bytes, shorts or ints, and of floats or half floats. Throws `InvalidTextureException`
/// when there is no image, and for compressed or packed pixels and other layouts.
void convertTexture(PainterRenderer& renderer, osg::Texture& texture);

} // namespace openscenegraph
} // namespace kz
