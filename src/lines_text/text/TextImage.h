#pragma once

#include "gui_objects/Font.h"
#include "lines_text/text/ContextTextures.h"

#include <osg/Image>

namespace osg {
class State;
}

namespace kz::openscenegraph {

/// A text as the font library rendered it at one size, and the texture that shows it texel for pixel.
class TextImage {
public:
    explicit TextImage(const gui_objects::font::TextHandler& handler);
    /// The copy shares the pixels and makes a texture of its own.
    TextImage(const TextImage& other) : image_(other.image_), place_(other.place_), size_(other.size_) {}

    bool isEmpty() const { return !image_->data(); }
    /// The pixels per point that it was rendered with.
    float getSize() const { return size_; }

    /// Draws with the matrices in force, which must take window pixels, y up. The anchor is a pixel's corner.
    /// The image is uploaded once for each context; one too large for a texture, in tiles and every time.
    void draw(osg::State& state, const osg::Vec3d& anchor);

    /// Gives up the texture if it is of this state's context, or of any for null.
    void releaseGLObjects(const osg::State* state);

private:
    osg::ref_ptr<osg::Image> image_ = new osg::Image; ///< RGBA, the top row first
    gui_objects::Rectangle2i place_;                  ///< see `TextHandler::getImageRectangle`
    float size_;
    ContextTexture texture_;
};

} // namespace kz::openscenegraph
