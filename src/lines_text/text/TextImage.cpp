/*
 * Turns a laid-out text into pixels and draws them as textured quads, one texel to a pixel. An
 * image of moderate size is rendered on construction and kept; `draw` uploads it on first use in a
 * context and afterwards draws just the quad. If it exceeds what one texture may hold, its tiles
 * pass through the same texture one by one on each draw. An image too large to keep is rendered
 * again for each draw, cut to the viewport, and its pieces are drawn as they arrive. Vertices must
 * be in viewport pixels, y up.
 */
#include "lines_text/text/TextImage.h"

#include "arrays/Images.h"
#include "scene/ScopeExit.h"

#include <osg/GLExtensions>
#include <osg/State>
#include <osg/TexEnv>
#include <osg/Texture>

#include <algorithm>
#include <climits>

namespace kz::openscenegraph {
namespace {

using gui_objects::Color4b;
using gui_objects::Rectangle2i;

/// Within 128 MB.
constexpr double mostKeptPixels = 1 << 25;
/// No image reaches this far from its anchor.
constexpr double farthestAnchor = 1 << 30;

/// Rows top first, without gaps.
struct Pixels {
    // Borrowed, so the pixels must outlive the call that draws them.
    const Color4b* data;
    int width, height;
};

/// Gathers the pieces of an image.
class ImageGatherer final : public gui_objects::font::ImageProxy {
public:
    explicit ImageGatherer(const Rectangle2i& place)
        : place_(place), pixels_(std::size_t(place.getWidth()) * place.getHeight()) {}

    // A piece is placed in the same coordinates as the whole image and must lie inside it, as
    // nothing is cut off here.
    void setImage(const Rectangle2i& piece, std::span<const Color4b> pixels) override {
        for (int row = 0; row < piece.getHeight(); ++row)
            std::ranges::copy(pixels.subspan(std::size_t(row) * piece.getWidth(), piece.getWidth()),
                              pixels_.begin() + indexOf(piece.getXMin(), piece.getYMin() + row));
    }

    std::vector<Color4b> take() { return std::move(pixels_); }

private:
    std::size_t indexOf(int x, int y) const {
        // In a place 50 wide that starts at (-2, -10), the pixel (3, -8) has index 2 * 50 + 5 =
        // 105.
        return std::size_t(y - place_.getYMin()) * place_.getWidth() + (x - place_.getXMin());
    }

    Rectangle2i place_;
    std::vector<Color4b> pixels_;
};

/// What a context allows its textures.
class TextureLimits {
public:
    explicit TextureLimits(const osg::GLExtensions& gl) : gl_(gl) {}

    /// The side of a texture that holds this many texels.
    int fit(int texels) const { return anySize() ? texels : nextPowerOfTwo(texels); }

    int getTileSize() const {
        // Without a known limit, any image is a single tile.
        if (gl_.maxTextureSize < 1)
            return INT_MAX;
        // Rounded down where sides must be powers of two: with a limit of 5000, tiles of 4096
        // still fit after `fit`, while 5000 would become 8192.
        return anySize() ? gl_.maxTextureSize : int(std::bit_floor(unsigned(gl_.maxTextureSize)));
    }

    GLint getWrapMode() const { return gl_.isTextureEdgeClampSupported ? GL_CLAMP_TO_EDGE : GL_CLAMP; }

private:
    bool anySize() const { return gl_.isNonPowerOfTwoTextureNonMipMappedSupported; }

    const osg::GLExtensions& gl_;
};

/// The state hears of all that changes, and puts it right before the next thing is drawn.
void useTexture(osg::State& state, GLuint name) {
    // Texels replace the current colour, so what the box or frame left in `glColor` does not tint
    // the letters.
    static const osg::ref_ptr replace = new osg::TexEnv(osg::TexEnv::REPLACE);
    state.applyTextureMode(0, GL_TEXTURE_2D, true);
    state.applyTextureAttribute(0, replace);
    state.setActiveTextureUnit(0);
    glBindTexture(GL_TEXTURE_2D, name);
    // The bind went past the state's own records. Unless told, it could take its last texture for
    // still bound and skip applying it for the next drawable.
    state.haveAppliedTextureAttribute(0, osg::StateAttribute::TEXTURE);
}

/// Fills the first rows and columns of the bound texture. Nearest filtering never reads the others.
void upload(const void* pixels, int width, int height, const TextureLimits& limits) {
    // Pixel store settings belong to the whole context, so they are put back on leaving, whatever
    // way that happens.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    const ScopeExit restore(glPopClientAttrib);
    glPixelStorei(GL_UNPACK_ALIGNMENT, sizeof(Color4b));
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);

    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, limits.getWrapMode());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, limits.getWrapMode());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Space comes first and pixels second, since the texture may be larger than the image: 300 by
    // 20 pixels may need 512 by 32 texels.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, limits.fit(width), limits.fit(height), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

osg::Vec3d findTopLeft(const osg::Vec3d& anchor, const Rectangle2i& place) {
    // Row r has its top edge 1 - r above the anchor, so an image whose first row is -12 starts 13
    // pixels up.
    return anchor + osg::Vec3d(place.getXMin(), 1 - place.getYMin(), 0);
}

void drawQuad(const osg::Vec3d& topLeft, int width, int height, const TextureLimits& limits) {
    // Coordinates are fractions of the whole texture, padding included: a width of 300 in 512
    // texels ends at 0.586.
    const double textureWidth = limits.fit(width), textureHeight = limits.fit(height);
    glBegin(GL_TRIANGLE_STRIP);
    // The bottom edge goes first. Rows count downwards from the top of the image, hence the minus
    // in the vertex.
    for (const int row : {height, 0})
        for (const int column : {0, width}) {
            glTexCoord2d(column / textureWidth, row / textureHeight);
            glVertex3d(topLeft.x() + column, topLeft.y() - row, topLeft.z());
        }
    glEnd();
}

void drawInTiles(const Pixels& image, const osg::Vec3d& topLeft, const TextureLimits& limits) {
    const int side = limits.getTileSize();
    std::vector<Color4b> tile;
    for (int y = 0; y < image.height; y += side)
        for (int x = 0; x < image.width; x += side) {
            // The last tile takes what is left: 5000 columns at a side of 4096 give tiles of 4096
            // and 904.
            const int width = std::min(side, image.width - x), height = std::min(side, image.height - y);
            tile.clear();
            for (int row = y; row < y + height; ++row) {
                const Color4b* first = image.data + std::size_t(row) * image.width + x;
                tile.insert(tile.end(), first, first + width);
            }
            // One texture can serve all tiles because OpenGL keeps the order of commands: each
            // quad is drawn with the pixels uploaded just before it.
            upload(tile.data(), width, height, limits);
            drawQuad(topLeft + osg::Vec3d(x, -y, 0), width, height, limits);
        }
}

/// Draws each piece of an image as it is delivered.
class PieceDrawer final : public gui_objects::font::ImageProxy {
public:
    // The text's texture must already be bound when pieces arrive, and the limits must outlive
    // this object.
    PieceDrawer(const osg::Vec3d& anchor, const TextureLimits& limits) : anchor_(anchor), limits_(limits) {}

    void setImage(const Rectangle2i& place, std::span<const Color4b> pixels) override {
        drawInTiles({pixels.data(), place.getWidth(), place.getHeight()}, findTopLeft(anchor_, place),
                    limits_);
    }

private:
    osg::Vec3d anchor_;
    const TextureLimits& limits_;
};

} // namespace

TextImage::TextImage(const gui_objects::font::TextHandler& handler)
    : place_(handler.getImageRectangle()), size_(handler.getSize()) {
    // Multiplied as doubles, since the product may overflow an int. An image of 8192 by 4096 is
    // just small enough to keep; for a larger one `pixels_` stays null, which tells `draw` to
    // render it each time.
    if (double(place_.getWidth()) * place_.getHeight() > mostKeptPixels)
        return;
    ImageGatherer gatherer(place_);
    handler.render(gatherer, place_);
    pixels_ = std::make_shared<const std::vector<Color4b>>(gatherer.take());
}

void TextImage::draw(osg::State& state, const osg::Vec3d& anchor, const osg::Vec2i& viewport,
                     const gui_objects::font::TextHandler& handler) {
    // Written as a negated "less than" so that NaN is turned away too. The bound also keeps the
    // conversions to int below in range.
    if (place_.isEmpty() || !(std::abs(anchor.x()) < farthestAnchor && std::abs(anchor.y()) < farthestAnchor))
        return;
    const TextureLimits limits(*osg::GLExtensions::Get(state.getContextID(), true));
    // A name in this context stands for a finished upload only on the last path below. That holds
    // because the image and the context's limits, which choose the path, stay the same.
    const bool uploaded = texture_.existsIn(state.getContextID());
    if (!uploaded)
        texture_.generate(state.getContextID());
    useTexture(state, texture_.getName());

    if (!pixels_) {
        const int x = static_cast<int>(anchor.x()), y = static_cast<int>(anchor.y());
        PieceDrawer drawer(anchor, limits);
        // The viewport as seen from the anchor, rows counted downwards. With the anchor at (50,
        // 100) in 800 by 600 pixels, it spans columns -50 to 749 and rows -499 to 100; the maxima
        // are one past the end.
        return handler.render(drawer, {-x, y + 1 - viewport.y(), viewport.x() - x, y + 1});
    }
    const Pixels image{pixels_->data(), place_.getWidth(), place_.getHeight()};
    if (std::max(image.width, image.height) > limits.getTileSize())
        return drawInTiles(image, findTopLeft(anchor, place_), limits);
    if (!uploaded)
        upload(image.data, image.width, image.height, limits);
    drawQuad(findTopLeft(anchor, place_), image.width, image.height, limits);
}

void TextImage::releaseGLObjects(const osg::State* state) {
    // A null state stands for any context. The name is only put on its context's list, as that
    // context need not be current; the next draw then finds no texture and makes a new one.
    if (!state || texture_.existsIn(state->getContextID()))
        texture_.recordTextureForDeletion();
}

} // namespace kz::openscenegraph
