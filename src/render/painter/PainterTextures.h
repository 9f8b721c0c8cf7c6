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

/// Selects a 1-D texture as the renderer's colormap, and any other as its texture. Throws
/// `InvalidTextureException` unless it has an image of RGBA bytes.
void convertTexture(PainterRenderer& renderer, osg::Texture& texture);

} // namespace openscenegraph
} // namespace kz
