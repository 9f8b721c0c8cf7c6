#include "lines_text/text/TextImage.h"

#include "arrays/Images.h"
#include "scene/ScopeExit.h"

#include <osg/GLExtensions>
#include <osg/State>
#include <osg/TexEnv>
#include <osg/Texture>

#include <algorithm>
#include <climits>
#include <cstring>

namespace kz::openscenegraph {
namespace {

using gui_objects::Color4b;

class OsgImageProxy final : public gui_objects::font::ImageProxy {
public:
    explicit OsgImageProxy(osg::Image& image) : image_(image) {}

    void setImage(int width, int height, std::span<const Color4b> pixels) override {
        if (pixels.empty())
            return;
        image_.allocateImage(width, height, 1, GL_RGBA, GL_UNSIGNED_BYTE, sizeof(Color4b));
        std::memcpy(image_.data(), pixels.data(), pixels.size_bytes());
    }

private:
    osg::Image& image_;
};

/// What a context allows its textures.
class TextureLimits {
public:
    explicit TextureLimits(const osg::GLExtensions& gl) : gl_(gl) {}

    /// The side of a texture that holds this many texels.
    int fit(int texels) const { return anySize() ? texels : nextPowerOfTwo(texels); }

    int getTileSize() const {
        if (gl_.maxTextureSize < 1)
            return INT_MAX;
        return anySize() ? gl_.maxTextureSize : int(std::bit_floor(unsigned(gl_.maxTextureSize)));
    }

    GLint getWrapMode() const { return gl_.isTextureEdgeClampSupported ? GL_CLAMP_TO_EDGE : GL_CLAMP; }

private:
    bool anySize() const { return gl_.isNonPowerOfTwoTextureNonMipMappedSupported; }

    const osg::GLExtensions& gl_;
};

/// The state hears of all that changes, and puts it right before the next thing is drawn.
void useTexture(osg::State& state, GLuint name) {
    static const osg::ref_ptr replace = new osg::TexEnv(osg::TexEnv::REPLACE);
    state.applyTextureMode(0, GL_TEXTURE_2D, true);
    state.applyTextureAttribute(0, replace);
    state.setActiveTextureUnit(0);
    glBindTexture(GL_TEXTURE_2D, name);
    state.haveAppliedTextureAttribute(0, osg::StateAttribute::TEXTURE);
}

/// Fills the first rows and columns of the bound texture. Nearest filtering never reads the others.
void upload(const void* pixels, int width, int height, const TextureLimits& limits) {
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    const ScopeExit restore(glPopClientAttrib);
    glPixelStorei(GL_UNPACK_ALIGNMENT, sizeof(Color4b));
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);

    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, limits.getWrapMode());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, limits.getWrapMode());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, limits.fit(width), limits.fit(height), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

void drawQuad(const osg::Vec3d& topLeft, int width, int height, const TextureLimits& limits) {
    const double textureWidth = limits.fit(width), textureHeight = limits.fit(height);
    glBegin(GL_TRIANGLE_STRIP);
    for (const int row : {height, 0})
        for (const int column : {0, width}) {
            glTexCoord2d(column / textureWidth, row / textureHeight);
            glVertex3d(topLeft.x() + column, topLeft.y() - row, topLeft.z());
        }
    glEnd();
}

void drawInTiles(const osg::Image& image, const osg::Vec3d& topLeft, const TextureLimits& limits) {
    const int side = limits.getTileSize();
    const osg::ref_ptr tile = new osg::Image;
    tile->allocateImage(std::min(side, image.s()), std::min(side, image.t()), 1, GL_RGBA, GL_UNSIGNED_BYTE);
    for (int y = 0; y < image.t(); y += side)
        for (int x = 0; x < image.s(); x += side) {
            const int width = std::min(side, image.s() - x), height = std::min(side, image.t() - y);
            copyImageRegion(image, x, y, width, height, sizeof(Color4b), *tile);
            upload(tile->data(), width, height, limits);
            drawQuad(topLeft + osg::Vec3d(x, -y, 0), width, height, limits);
        }
}

} // namespace

TextImage::TextImage(const gui_objects::font::TextHandler& handler)
    : place_(handler.getImageRectangle()), size_(handler.getSize()) {
    OsgImageProxy proxy(*image_);
    handler.render(proxy);
}

void TextImage::draw(osg::State& state, const osg::Vec3d& anchor) {
    const TextureLimits limits(*osg::GLExtensions::Get(state.getContextID(), true));
    const osg::Vec3d topLeft = anchor + osg::Vec3d(place_.getXMin(), 1 - place_.getYMin(), 0);

    const bool uploaded = texture_.existsIn(state.getContextID());
    if (!uploaded)
        texture_.generate(state.getContextID());
    useTexture(state, texture_.getName());

    if (std::max(image_->s(), image_->t()) > limits.getTileSize())
        return drawInTiles(*image_, topLeft, limits);
    if (!uploaded)
        upload(image_->data(), image_->s(), image_->t(), limits);
    drawQuad(topLeft, image_->s(), image_->t(), limits);
}

void TextImage::releaseGLObjects(const osg::State* state) {
    if (!state || texture_.existsIn(state->getContextID()))
        texture_.recordTextureForDeletion();
}

} // namespace kz::openscenegraph
