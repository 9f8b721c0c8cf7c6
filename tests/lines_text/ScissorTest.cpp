/*
 * Draws rectangles and markers below scissor nodes and measures the ink that is left. The figure
 * has a pixel camera, so node coordinates, scissor rectangles and image pixels can be compared
 * directly once the scale is applied.
 */
#include "support/FigureTest.h"

namespace test {
namespace {

using namespace graphics::scene;

class Scissor : public FigureTest {
protected:
    static ScissorRectangleClipNode& addScissor(ParentNode& parent, const Rectangle2d& pixels) {
        auto& scissor = parent.add<ScissorRectangleClipNode>();
        // The node counts pixels from 1: {10, 20, 75, 50} is set as {11, 21, 76, 51}.
        scissor.setPosition(pixels.translated(1, 1));
        return scissor;
    }

    Camera& camera = addPixelCamera();
};

TEST_F(Scissor, CutsAtTheSamePlaceInEveryKindOfFrame) {
    ScissorRectangleClipNode& scissor = addScissor(camera, {10, 20, 75, 50});
    Quadrilateral& sheet = addRectangle(scissor, {0, 0, 100, 100}, red);
    // At scale 1.5 the right edge, 75, falls on 112.5 and is expected at 113. The first case comes
    // again at the end, after the scaled and tiled ones.
    const std::pair<kz::CaptureOptions, Rectangle2i> cases[] = {
        {{}, {10, 20, 75, 50}},
        {{.flip = true}, {10, 20, 75, 50}},
        {{.tile = 32}, {10, 20, 75, 50}},
        {{.scale = 1.5}, {15, 30, 113, 75}},
        {{.scale = 2, .flip = true}, {20, 40, 150, 100}},
        {{.scale = 2, .tile = 48, .flip = true}, {20, 40, 150, 100}},
        {{}, {10, 20, 75, 50}},
    };
    for (const auto& [how, expected] : cases)
        EXPECT_EQ(inkBounds(draw(how)), expected);

    // Left equals right, so the rectangle has no width and nothing may pass.
    scissor.setPosition({11, 21, 11, 51});
    EXPECT_TRUE(inkBounds(draw()).isEmpty());
    sheet.setClipping(false);
    EXPECT_EQ(inkBounds(draw()), Rectangle2i(0, 0, 100, 100));
}

TEST_F(Scissor, InnerRectangleReplacesTheOuterForItsOwnChildrenOnly) {
    ScissorRectangleClipNode& outer = addScissor(camera, {0, 0, 50, 50});
    addRectangle(addScissor(outer, {40, 40, 60, 60}), {0, 0, 100, 100}, red);
    auto& marker = outer.add<Marker>();
    marker.setVertices({{20, 20}, {80, 20}});
    marker.setEdgeColor(blue);
    marker.setClipByCenter(true);

    const gui_objects::Image image = draw();
    // The inner square alone shows 20 x 20 = 400 pixels. Cut by the outer one as well, it would
    // show 10 x 10.
    EXPECT_EQ(countPixels(image, red), 400);
    // The marker at x 20 reaches about three pixels to its left. The one at 80 has its centre
    // outside the outer rectangle and must vanish, which leaves the red edge at 60 as the
    // rightmost ink.
    EXPECT_NEAR(inkBounds(image).getXMin(), 17, 1);
    EXPECT_EQ(inkBounds(image).getXMax(), 60);
}

} // namespace
} // namespace test
