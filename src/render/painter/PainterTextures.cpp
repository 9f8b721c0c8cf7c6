#include "render/painter/PainterTextures.h"

#include "kzcore/PainterRenderer.h"

#include <osg/Texture>

#include <mutex>

namespace kz::openscenegraph {
namespace {

const osg::Image& getRgbaImage(const osg::Texture& texture) {
    const osg::Image* image = texture.getImage(0);
    if (!image || !image->valid() || image->getPixelFormat() != GL_RGBA ||
        image->getDataType() != GL_UNSIGNED_BYTE)
        throw InvalidTextureException();
    return *image;
}

std::vector<gui_objects::Color4b> readTexels(const osg::Image& image, int numRows) {
    std::vector<gui_objects::Color4b> texels;
    texels.reserve(static_cast<std::size_t>(image.s()) * numRows);
    for (int row = 0; row < numRows; ++row) {
        const unsigned char* bytes = image.data(0, row);
        for (int column = 0; column < image.s(); ++column, bytes += 4)
            texels.push_back({bytes[0], bytes[1], bytes[2], bytes[3]});
    }
    return texels;
}

template <class CacheRecord, class Create>
auto getCached(osg::Texture& texture, Create create) {
    // A model's textures are shared by all the canvases that show it.
    static std::mutex mutex;
    const std::scoped_lock lock(mutex);

    auto record = findUserData<CacheRecord>(texture);
    if (!record) {
        record = new CacheRecord(create(getRgbaImage(texture)));
        addUserData(texture, record);
    }
    return record->get();
}

} // namespace

void convertTexture(PainterRenderer& renderer, osg::Texture& texture) {
    if (texture.getTextureTarget() == GL_TEXTURE_1D)
        renderer.setColormap(getCached<ColormapUserData>(texture, [](const osg::Image& image) {
            return PainterRenderer::createColormap(readTexels(image, 1));
        }));
    else
        renderer.setTexture(getCached<TextureUserData>(texture, [](const osg::Image& image) {
            return PainterRenderer::createTexture(readTexels(image, image.t()), image.s(), image.t());
        }));
}

} // namespace kz::openscenegraph
