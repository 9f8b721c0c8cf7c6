#pragma once

#include "support/FigureTest.h"
#include "support/Lettering.h"

namespace test {

using namespace graphics::scene;
using gui_objects::Image;

/// OpenGL's blending may round a component the other way.
inline constexpr Likeness sameTexels{.tolerance = 1};

class TextFigure : public FigureTest {
protected:
    /// Says what a default `Words` does.
    static Text& addText(ParentNode& parent, const Point3d& anchor) {
        auto& text = parent.add<Text>();
        text.setVertices({anchor});
        text.setStrings({"Quay 7"});
        text.setFont({.points = Words().points});
        return text;
    }

    /// The canvas as it must look with nothing but these words on it.
    Image expected(Words words, Rectangle2i::Point anchorPixel, float scale = 1) const {
        words.pixelsPerPoint = scale;
        return stamp(*layOut(words), options.width * scale, options.height * scale, anchorPixel);
    }

    Camera& camera = addPixelCamera();
};

} // namespace test
