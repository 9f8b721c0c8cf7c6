#pragma once

#include "gui_objects/Font.h"
#include "lines_text/text/ContextTextures.h"

#include <osg/Vec2i>
#include <osg/Vec3d>

#include <memory>
#include <vector>

namespace osg {
class State;
}

namespace kz::openscenegraph {

/// A text as the font library rendered it at one size, and the texture that shows it texel for pixel.
class TextImage {
public:
    /// Keeps the whole image, unless it is too large to keep.
    explicit TextImage(const gui_objects::font::TextHandler& handler);
    /// The copy shares the pixels and makes a texture of its own.
    TextImage(const TextImage& other) : pixels_(other.pixels_), place_(other.place_), size_(other.size_) {}

    /// The pixels per point that it was rendered with.
    float getSize() const { return size_; }

    /// Draws with the matrices in force, which must take window pixels, y up, over a viewport of this many
    /// pixels. The anchor is a pixel's corner; `handler` is the one that this image was made from.
    /// A kept image is uploaded once for each context, and one too large for a texture in tiles every time.
    /// An image too large to keep is rendered anew each time, as far as the viewport shows it.
    void draw(osg::State& state, const osg::Vec3d& anchor, const osg::Vec2i& viewport,
              const gui_objects::font::TextHandler& handler);

    /// Gives up the texture if it is of this state's context, or of any for null.
    void releaseGLObjects(const osg::State* state);

private:
    /// Of the kept image, the top row first; null when it is too large to keep.
    std::shared_ptr<const std::vector<gui_objects::Color4b>> pixels_;
    gui_objects::Rectangle2i place_; ///< of the whole image, see `TextHandler::getImageRectangle`
    float size_;
    ContextTexture texture_;
};

} // namespace kz::openscenegraph
