#pragma once

#include "gui_objects/Draw2D.h"

namespace gui_objects {

/// The part of a surface of pixels that 2-D libraries do badly or not at all. As in OpenGL, a face covers the
/// pixels whose centres lie in it, so faces meet without seams, and a text is its font's image.
class RasterDraw2D : public Draw2D {
public:
    /// A subclass overrides it to clip its own lines as well.
    void setClip(const Rectangle2i& area) override { clip_ = intersection(area, bounds_); }

    void fillFace(std::span<const Point2d> corners, const Color4d& color) override;
    void shadeTriangle(const ShadedTriangle& corners, const renderer::Texture* texture) override;
    void drawText(const font::TextHandler& text, Point2d anchor) override;

protected:
    RasterDraw2D(int width, int height) : bounds_(0, 0, width, height), clip_(bounds_) {}

    /// Blends the pixels over those from (x, y) to the right. They all lie on the surface, inside the clip.
    virtual void blendRow(int x, int y, std::span<const Color4b> pixels) = 0;

private:
    class TextImage;

    Rectangle2i bounds_;
    Rectangle2i clip_;
    std::vector<Color4b> row_;
};

/// The shade of a triangle at a point of the surface. A point outside takes the shade of a nearby edge.
Shade shadeAt(const ShadedTriangle& corners, Point2d point);

} // namespace gui_objects
