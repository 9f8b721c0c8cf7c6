/*
 * Lets a test draw on a small surface and get the finished image back. `paint` picks the writer;
 * `paintWith` takes its future, runs the test's function on a `Painter`, and lets the painter and
 * the surface go before it asks for the image. The painter owns the arrays that it describes to
 * its base class.
 */
#pragma once

#include "cairo/ImageWriters.h"
#include "kzcore/PainterRenderer.h"
#include "support/Pictures.h"

#include <functional>

namespace test {

/// A renderer whose coordinates are the pixels of a square surface.
class Painter : public kz::PainterRenderer {
public:
    static constexpr int size = 64;
    using Floats = std::vector<float>;

    explicit Painter(gui_objects::Draw2D& surface) : PainterRenderer(surface) {
        // The viewport and the projection both span 0 to 64, so one unit is one pixel and y grows
        // upwards.
        surface.clearBackground(size, size, {1, 1, 1});
        setViewport({0, 0, size, size});
        setProjectionMatrix(gui_objects::Matrix4x4d::createOrthographic(0, size, 0, size, -size, size));
        setColors({black});
    }

    // The values move into the member before they are described, so the pointer handed on outlives
    // the call.
    void setVertices(Floats xyz) { setVertexData(describe(positions_ = std::move(xyz), 3)); }
    void setNormal(Floats xyz) { setNormalData(describe(normal_ = std::move(xyz), 3), Binding::Overall); }
    void setColors(std::vector<gui_objects::Color4b> colors, Binding binding = Binding::Overall) {
        colors_ = std::move(colors);
        setColorData({ArrayDesc::Kind::UnsignedByte, colors_.size(), 4, colors_.data()}, binding,
                     ColorKind::RGBA);
    }
    void setTextureCoordinates(Floats values, int components) {
        // `setColors` itself ends in `setColorData`, so the coordinates must come second to be the
        // data set last.
        setColors({white});
        setColorData(describe(coordinates_ = std::move(values), components), Binding::PerVertex,
                     components == 1 ? ColorKind::Colormapped : ColorKind::TextureMapped);
    }

    /// Clockwise from the lower left.
    void drawBox(float left, float bottom, float right, float top) {
        setVertices({left, bottom, 0, left, top, 0, right, top, 0, right, bottom, 0});
        drawQuad(0, 0, 1, 2, 3);
    }
    void drawAll() { drawBox(0, 0, size, size); }

private:
    static ArrayDesc describe(const Floats& values, int components) {
        // Counts tuples, not floats: the 12 values of a box with 3 components make 4 positions.
        return {ArrayDesc::Kind::Float, values.size() / components, components, values.data()};
    }

    Floats positions_, normal_, coordinates_;
    std::vector<gui_objects::Color4b> colors_;
};

using Painting = std::function<void(Painter&)>;

template <class Result>
Result paintWith(kz::BasicImageWriter<Result>&& writer, const Painting& painting) {
    // `get` also rethrows an exception that was stored in the future.
    std::future<Result> result = writer.getResult();
    {
        // The painter refers to the surface, so it is declared after it and destroyed before it.
        const auto surface = writer.createSurface();
        Painter painter(*surface);
        painting(painter);
    }
    return result.get();
}

inline gui_objects::Image paint(const Painting& painting) {
    return paintWith(kz::PictureWriter(Painter::size, Painter::size), painting);
}

} // namespace test
