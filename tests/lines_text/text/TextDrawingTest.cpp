/*
 * Compares texts drawn by the canvas with pictures that `expected` stamps from the same words at a
 * given anchor pixel. Most tests add a text through `addText`, change a property, draw with some
 * scale, tile size or flip, and allow a difference of one step per colour component. Where no such
 * picture fits, they count pixels of a colour, probe single pixels or ask for a hit. Several draw
 * more than once on the same canvas, so that what one frame leaves behind would show in the next.
 * The painter's output from `printToImage` is held against the drawn one.
 */
#include "TextFigure.h"
#include "support/Pdf.h"
#include "support/Process.h"

#include <numbers>

namespace test {
namespace {

namespace font = gui_objects::font;
using TextDrawing = TextFigure;

TEST_F(TextDrawing, TexelsLandOnPixelsByEveryRoute) {
    // The angle here is 0.5 radians, while the node takes degrees, hence the conversion below.
    const Words words{.props = {0.5, font::HorizontalAlignment::Center, font::VerticalAlignment::Middle},
                      .color = {200, 0, 90, 220}};
    Text& text = addText(camera, {});
    text.setRotation(0.5 * 180 / std::numbers::pi);
    text.setAlignment(HorizontalAlignment::Center, VerticalAlignment::Middle);
    text.setColor(words.color);

    // The anchors cover whole, half and odd fractions of a pixel. The last lies outside the 100 x
    // 100 view, with part of its text still inside.
    for (const Point3d anchor : {Point3d{50, 40}, {33.5, 61.5}, {47.3, 52.8}, {-6.5, 101.5}}) {
        text.setVertices({anchor});
        for (const double scale : {1.0, 1.5, 2.0}) {
            // The anchor is scaled first and then rounded to the nearest pixel, halves upwards:
            // 33.5 gives 34 at scale 1 and 50 at scale 1.5 (from 50.25), and -6.5 gives -6.
            // Rounding before scaling would give 51 in the second case.
            const Image picture = expected(
                words, {std::floor(anchor.x * scale + 0.5), std::floor(anchor.y * scale + 0.5)}, scale);
            // Two empty pictures would agree, so the comparison below means something only if
            // there is ink.
            ASSERT_FALSE(inkBounds(picture).isEmpty());
            for (const int tile : {0, 37})
                for (const bool flip : {false, true})
                    EXPECT_TRUE(picturesAgree(draw({scale, tile, flip}), picture, sameTexels))
                        << anchor << " at scale " << scale << ", tile " << tile << ", flip " << flip;
        }
    }
}

TEST_F(TextDrawing, PerspectiveAndTransformsMoveOnlyTheAnchor) {
    camera.setDepthSort(true);
    // A field of view of 90 degrees makes the half width of the view equal to the distance, so an
    // offset of x at depth d lands on pixel 50 + 50 * x / d.
    camera.setProjectionMatrix(Matrix4x4d::createPerspective(std::numbers::pi / 2, 1, 1, 100));
    camera.setViewMatrix({});
    auto& transform = camera.add<Transform>();
    // The text sits at the origin of its transform, where rotation and scale have no effect. Only
    // the translation, applied last, can move the anchor.
    addText(transform, {0, 0, 0});
    const auto place = [&](const Vector3d& offset, const Vector3d& scale) {
        transform.setMatrixValue(Matrix4x4d::createTranslation(offset) *
                                 Matrix4x4d::createRotation({1, 2, 3}, 1) * Matrix4x4d::createScale(scale));
        return draw();
    };
    // -4 / 10 puts x at 50 - 20 = 30, and 2 / 10 puts y at 50 + 10 = 60. The uneven and negative
    // scale must not reach the letters.
    EXPECT_TRUE(picturesAgree(place({-4, 2, -10}, {3, -1e-3, 50}), expected({}, {30, 60}), sameTexels));
    // At twice the distance the offsets from the centre halve to -10 and 5. The zero scale makes
    // the matrix singular, so this must work without its inverse.
    EXPECT_TRUE(picturesAgree(place({-4, 2, -20}, {1, 1, 0}), expected({}, {40, 55}), sameTexels));
    // Dividing by the negative depth would give -0.4 and 0.2 again, the same pixel {30, 60} as in
    // the first case, so the sign has to be checked before the division.
    EXPECT_TRUE(inkBounds(place({4, -2, 10}, {1, 1, 1})).isEmpty()) << "behind the eye";
}

TEST_F(TextDrawing, InkThatOverhangsItsBoxIsNotCulled) {
    // The anchor lies four pixels beyond the right edge of the view. What can be seen is the part
    // of the slanted j that reaches to the left of it.
    Text& text = addText(camera, {104, 30});
    text.setStrings({"j"});
    text.setFont({.name = "DejaVu Serif", .points = 60, .angle = FontAngleType::Italic});
    const Image picture = expected(
        {.lines = {u"j"}, .points = 60, .name = u"DejaVu Serif", .angle = FontAngleType::Italic}, {104, 30});
    ASSERT_FALSE(inkBounds(picture).isEmpty());
    EXPECT_TRUE(picturesAgree(draw(), picture, sameTexels));
}

TEST_F(TextDrawing, BoundsAskedOfTheClientAreTheBoxAroundTheInk) {
    const Words words{.lines = {u"Hg", u"█Å█"}, .points = 20};
    Text& text = addText(camera, {20, 30});
    text.setStrings({"Hg", "█Å█"});
    text.setFont({.points = words.points});

    const gui_objects::Cookie cookie =
        client().createAndRegisterFont(words.name, words.weight, words.angle, words.points);
    // The client answers relative to the anchor, so the bounds are moved to where the text stands.
    const Rectangle2d bounds =
        client().doGetTextLogicalBounds({.font = cookie, .lines = words.lines}).translated(20, 30);

    // The blocks fill their cells, and the first line is a little less tall than its own.
    const Rectangle2i ink = inkBounds(draw());
    EXPECT_NEAR(ink.getXMin(), bounds.getXMin(), 1);
    EXPECT_NEAR(ink.getXMax(), bounds.getXMax(), 1.5);
    EXPECT_NEAR(ink.getYMin(), bounds.getYMin(), 1.5);
    // The first line, "Hg", is the one at the top, and its ink stays about a fifth of the font
    // size, 4 pixels, below the top of the box.
    EXPECT_NEAR(ink.getYMax(), bounds.getYMax() - 0.2 * words.points, 1.5);

    text.setBackgroundColor(red);
    text.setMargin(5);
    // At scale 1 the margin of 5 is 5 pixels on every side, and the red background fills the box
    // to its edges.
    const Rectangle2d box(bounds.getXMin() - 5, bounds.getYMin() - 5, bounds.getXMax() + 5,
                          bounds.getYMax() + 5);
    EXPECT_EQ(inkBounds(draw()), box.asRectangle2i());

    client().releaseFont(cookie);
    // The cookie has just been released, so this query must lead to a report. The canvas is
    // finished before the reports are taken.
    client().doGetTextLogicalBounds({.font = cookie, .lines = words.lines});
    canvas().finish();
    EXPECT_THAT(takeReports(), testing::Not(testing::IsEmpty()));
}

TEST_F(TextDrawing, BoxesTurnWithTheirTextsAndFramesFollowTheScale) {
    Text& text = addText(camera, {});
    // Two vertices and two strings make two labels, the second with nothing but a space, so its
    // box has no letters over it.
    text.setVertices({{30.25, 20.25}, {75.25, 20.25}});
    text.setStrings({"Quay 7", " "});
    text.setRotation(90);
    text.setBackgroundColor(green);
    text.setEdgeColor(blue);
    text.setLineWidth(2);
    // A row through the first box crosses its left and right sides, hence the division by two.
    // Stopping at half the image width keeps the second box, near x 75, out of the count.
    const auto frameWidth = [](const Image& image, int row) {
        int count = 0;
        for (int x = 0; x < image.getWidth() / 2; ++x)
            count += image.at(x, row) == blue;
        return count / 2;
    };

    const Image plain = draw();
    EXPECT_EQ(plain.at(18, 60), green);
    EXPECT_EQ(plain.at(70, 21), green) << "a box drawn after another text's letters";
    EXPECT_GT(countPixels(plain, black, 60), 20);
    EXPECT_EQ(frameWidth(plain, 40), 2);
    // Row 120 at scale 3 is row 40 at scale 1, and the line of 2 pixels becomes 6.
    EXPECT_EQ(frameWidth(draw({.scale = 3}), 120), 6);
    EXPECT_TRUE(picturesAgree(draw({.flip = true}), plain));

    // Without a line style the edge colour must not show at all, although the width and colour are
    // still set.
    text.setLineStyle(LineStyle::None);
    EXPECT_EQ(countPixels(draw(), blue), 0);
}

TEST_F(TextDrawing, FramesAreMitredAndCoverEachPixelOnce) {
    // Half-transparent blue over white leaves 255 * 127 / 255 = 127 of red and green. A second
    // layer would leave 127 * 127 / 255 = 63, the colour that is searched for below.
    const Color4b veil{0, 0, 255, 128}, veiledWhite{127, 127, 255};
    Text& veiled = addText(camera, {20, 70});
    veiled.setEdgeColor(veil);
    veiled.setLineWidth(6);
    veiled.setMargin(4);
    // So wide that it leaves no hole.
    Text& solid = addText(camera, {30, 20});
    solid.setStrings({"ab"});
    solid.setEdgeColor(red);
    solid.setLineWidth(50);

    // Finds the extent of a colour and returns the pixels at its four corners. With mitred joins
    // all four have that colour, while a notch would show what lies behind. The colour must occur
    // in the image, since the extent starts out inverted.
    const auto cornersOf = [](const Image& image, Color4b color) {
        int left = INT_MAX, bottom = INT_MAX, right = 0, top = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (colorDistance(image.at(x, y), color) <= 2) {
                    left = std::min(left, x), bottom = std::min(bottom, y);
                    right = std::max(right, x), top = std::max(top, y);
                }
        return std::array{image.at(left, bottom), image.at(right, bottom), image.at(left, top),
                          image.at(right, top)};
    };

    // The scaled and flipped drawing puts the joins on other pixels and reverses the vertical
    // direction, so overlaps and gaps would show there too.
    for (const kz::CaptureOptions how : {kz::CaptureOptions{}, {.scale = 2, .flip = true}}) {
        const Image drawn = draw(how);
        EXPECT_EQ(countPixels(drawn, {63, 63, 255}, 16), 0) << "blended twice";
        for (const Color4b color : {veiledWhite, red})
            EXPECT_THAT(cornersOf(drawn, color), testing::Each(IsNearColor(color, 2))) << "notched";
    }
}

TEST_F(TextDrawing, LookingChangesNeitherThePictureNorTheHit) {
    Text& text = addText(camera, {40.25, 40.25});
    text.setEdgeColor(blue);
    text.setLineWidth(1);
    text.setLineStyle(LineStyle::Dashed);
    text.setRotation(90);
    // A hit test takes a rectangle, and one with equal corners asks about a single pixel. The
    // coordinates stay those of the unscaled view, whatever was drawn last.
    const auto hitAt = [&](int x, int y) { return canvas().hitTest({x, y, x, y}).node; };

    const Image first = draw();
    // Each look uses another scale, tile size or direction than the plain frame. Anything the text
    // keeps from it, such as its size in pixels, would spoil the hits or the next plain drawing.
    for (const kz::CaptureOptions look : {kz::CaptureOptions{.scale = 3}, {.tile = 20}, {.flip = true}}) {
        draw(look);
        EXPECT_EQ(hitAt(28, 82), &text);
        EXPECT_EQ(canvas().hitTest({10, 36, 30, 39}).node, &text);
        EXPECT_EQ(hitAt(35, 95), nullptr);
        EXPECT_EQ(hitAt(50, 60), nullptr);
        EXPECT_TRUE(picturesAgree(draw(), first));
    }
}

TEST_F(TextDrawing, LeavesNoStateBehindAndTakesNoneOver) {
    const auto addTextured = [&](const Rectangle2d& area, std::shared_ptr<const Texture> image) {
        addRectangle(camera, area, white)
            .setTextureMapped({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, std::move(image));
    };
    // Both textured rectangles share one texture and stand on either side of a text in drawing
    // order. If the text left its own texture bound unnoticed, the second rectangle would show
    // letters instead of red.
    const auto image = std::make_shared<Texture>(makeImage(1, 1, {red}));
    addTextured({0, 0, 10, 10}, image);
    addText(camera, {20, 50}).setBackgroundColor(green);
    addTextured({10, 0, 20, 10}, image);
    addText(camera, {20, 80});
    addRectangle(camera, {20, 0, 30, 10}, blue);

    draw();
    // The second frame is the one examined, because it begins with the state in which the first
    // one ended.
    const Image picture = draw();
    // Two textured squares of 10 x 10 pixels. The blue one follows a text and has no texture, so
    // it must not pick one up.
    EXPECT_EQ(countPixels(picture, red), 200);
    EXPECT_EQ(countPixels(picture, blue), 100);
    EXPECT_EQ(picture.at(18, 50), green);
}

TEST_F(TextDrawing, IsClippedWholeByItsAnchor) {
    auto& clip = camera.add<ClipNode>();
    // The words start inside this box but run past its right side at 40, so clipping pixel by
    // pixel would cut them.
    clip.setBox({10, 10, -1}, {40, 52, 1});
    Text& text = addText(clip, {30, 50});
    for (const kz::CaptureOptions how : {kz::CaptureOptions{}, {.tile = 30, .flip = true}}) {
        text.setClipping(true);
        text.setVertices({{30, 50}});
        EXPECT_TRUE(picturesAgree(draw(how), expected({}, {30, 50}), sameTexels));
        // One pixel left of the box: the anchor is outside, and the whole text goes, although most
        // of its letters would lie inside.
        text.setVertices({{9, 30}});
        EXPECT_TRUE(inkBounds(draw(how)).isEmpty());
        text.setClipping(false);
        EXPECT_TRUE(picturesAgree(draw(how), expected({}, {9, 30}), sameTexels));
    }
}

TEST_F(TextDrawing, AScissorRectangleCutsItOnlyIfAsked) {
    auto& scissor = camera.add<ScissorRectangleClipNode>();
    // Counted from 1, this lets pixels 0 to 40 through across the full height. By default the text
    // ignores it.
    scissor.setPosition({1, 1, 41, 101});
    Text& text = addText(scissor, {20, 50});
    EXPECT_TRUE(picturesAgree(draw(), expected({}, {20, 50}), sameTexels));
    text.setKeepScissorTest(true);
    EXPECT_NEAR(inkBounds(draw()).getXMax(), 40, 1);
}

TEST_F(TextDrawing, CompositeTextInPixelsIgnoresTheCamera) {
    // This camera would throw the anchor far from its place or out of view, so any use of its
    // matrices shows at once.
    camera.setProjectionMatrix(Matrix4x4d::createPerspective(1, 1, 1, 100));
    camera.setViewMatrix(Matrix4x4d::createLookAt({500, 6, 7}, {1000, 0, 0}, {0, 0, 1}));
    auto& composite = camera.add<CompositeText>();
    composite.setUnits(TextUnits::Pixels);
    Text& text = addText(composite, {21, 64});

    for (const kz::CaptureOptions how : {kz::CaptureOptions{}, {.scale = 2, .tile = 45, .flip = true}})
        EXPECT_TRUE(
            picturesAgree(draw(how), expected({}, {21 * how.scale, 64 * how.scale}, how.scale), sameTexels));
    EXPECT_EQ(canvas().hitTest({30, 68, 30, 68}).node, &text);
}

TEST_F(TextDrawing, CompositeTextInDataUnitsEscapesTheClipPlanes) {
    auto& clip = camera.add<ClipNode>();
    clip.setBox({0, 0, -1}, {10, 10, 1});
    addRectangle(clip.add<CompositeText>(), {5, 5, 25, 25}, red);
    // The whole square of 20 x 20 pixels shows. The clip box would have left 5 x 5 of it.
    EXPECT_EQ(countPixels(draw(), red), 400);
}

TEST_F(TextDrawing, TakesItsPlaceAmongPeeledLayers) {
    camera.setDepthSort(true);
    // Each veil covers a quarter: it lets 191 / 255 of what is behind it through. Two lie in front
    // of the text at z 0 and one behind it, and they are added out of order on purpose of the
    // depth sort.
    const auto addVeil = [&](double z) { addRectangle(camera, {0, 0, 100, 100}, {0, 0, 255, 64}, z); };
    addVeil(20);
    Text& text = addText(camera, {10, 40, 0});
    text.setStrings({"█ "});
    text.setFont({.points = 30});
    text.setColor(red);
    text.setBackgroundColor(green);
    addVeil(10);
    addVeil(-10);

    for (const kz::CaptureOptions how : {kz::CaptureOptions{}, {.tile = 30, .flip = true}}) {
        const Image picture = draw(how);
        // Red seen through two veils: 255 * (191 / 255)^2 = 143, with 112 of blue added. The third
        // veil is hidden behind the opaque letter.
        EXPECT_THAT(picture.at(20, 50), IsNearColor(Color4b{143, 0, 112}, 2));
        // The cell of the space shows the green box, which must sit at the same depth as the
        // letters.
        EXPECT_THAT(picture.at(39, 50), IsNearColor(Color4b{0, 143, 112}, 2));
        // Beside the text all three veils lie over white: 255 * (191 / 255)^3 = 107.
        EXPECT_THAT(picture.at(80, 50), IsNearColor(Color4b{107, 107, 255}, 2));
    }
}

TEST_F(TextDrawing, ThePainterShowsTheSamePixelsWhateverCameBefore) {
    addText(camera, {20.5, 70.5}).setRotation(20);
    Text& boxed = addText(camera, {20, 20});
    boxed.setAlignment(HorizontalAlignment::Left, VerticalAlignment::Bottom);
    boxed.setBackgroundColor(green);

    const Image drawn = draw();
    // A frame with another scale, tile size and direction comes between, so that the painter and
    // the last drawing would betray anything kept from it.
    draw({.scale = 2, .tile = 70, .flip = true});
    // The painter smooths the two edges of the box that fall between pixels.
    EXPECT_TRUE(picturesAgree(canvas().printToImage(), drawn, {.tolerance = 2, .outliers = 150}));
    EXPECT_TRUE(picturesAgree(draw(), drawn));
}

TEST_F(TextDrawing, ALabelShowsWithItsBoxAtEveryScaleHoweverFarItsImageReaches) {
    const struct {
        const char* name;
        std::string words;
        float points;
        double rotation;
    } cases[] = {
        {"too large to render whole", std::string(100, 'W'), 100, 33},
        {"ink far beyond the view", std::string(10'000, '\t') + "T", 12, 0},
    };
    // A share of the image rather than a count, because at scale 8 the same area has 64 times as
    // many pixels.
    const auto shareOf = [](const Image& image, Color4b color) {
        return countPixels(image, color, 60) / double(image.getWidth() * image.getHeight());
    };
    Text& text = addText(camera, {50, 50});
    text.setAlignment(HorizontalAlignment::Center, VerticalAlignment::Middle);
    text.setBackgroundColor(green);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        text.setStrings({c.words});
        text.setFont({.points = c.points});
        text.setRotation(c.rotation);

        const Image drawn = draw();
        EXPECT_GT(shareOf(drawn, green), 0.1);
        EXPECT_TRUE(picturesAgree(canvas().printToImage(), drawn, {.tolerance = 2, .outliers = 150}));
        // Each tile renders only the part that it shows, and the edges of the letters shade a little
        // otherwise.
        EXPECT_TRUE(picturesAgree(draw({.tile = 37, .flip = true}), drawn, {.tolerance = 16}));
        const Image larger = draw({.scale = 8});
        for (const Color4b color : {black, green})
            EXPECT_NEAR(shareOf(larger, color), shareOf(drawn, color), 0.1 * shareOf(drawn, color) + 0.002);
    }
}

TEST_F(TextDrawing, ALineTooLongToShapeAtOnceIsDrawnWhole) {
    // Shaped in two pieces, it ends where a short line ends.
    Text& text = addText(camera, {95, 50});
    text.setStrings({std::string(9000, '.') + "Quay 7"});
    text.setAlignment(HorizontalAlignment::Right, VerticalAlignment::Baseline);
    // Aligned to the right, the text shows only its end, so 30 dots are enough to stand for the
    // 9000 in the picture.
    const Image picture = expected(
        {.lines = {std::u16string(30, u'.') + u"Quay 7"}, .props = {0, font::HorizontalAlignment::Right}},
        {95, 50});
    // The second piece is placed in floating point, a hair away from where the font library would put it.
    const Likeness closeTexels{.tolerance = 4};
    EXPECT_TRUE(picturesAgree(draw(), picture, closeTexels));
    EXPECT_TRUE(picturesAgree(canvas().printToImage(), picture, closeTexels));

    const TemporaryFolder folder;
    canvas().printToPdf(folder / "line.pdf");
    // The file is searched for its text and not compared as a picture, so the words must survive
    // as characters.
    EXPECT_THAT(getPdfText(folder / "line.pdf"), testing::HasSubstr("Quay 7"));
}

TEST_F(TextDrawing, LettersTooLargeForTheFontAreReportedAndTheBoxStillShows) {
    Text& text = addText(camera, {50, 50});
    text.setStrings({"Q"});
    text.setFont({.points = 20'000});
    text.setAlignment(HorizontalAlignment::Center, VerticalAlignment::Middle);
    text.setBackgroundColor(green);
    const auto tooLarge = testing::ElementsAre("KORVAX:KZ:UnimplementedRenderingFeature");

    // The letter cannot be rendered, but its box at this size covers the whole view.
    EXPECT_EQ(countPixels(draw(), green), 100 * 100);
    EXPECT_THAT(takeReportIds(), tooLarge);
    draw();
    EXPECT_THAT(takeReportIds(), testing::IsEmpty()) << "once for each size";
    // Printing goes its own way and reports the size again, although drawing has already done so.
    EXPECT_EQ(countPixels(canvas().printToImage(), green), 100 * 100);
    EXPECT_THAT(takeReportIds(), tooLarge);
}

TEST_F(TextDrawing, AbsurdValuesLeaveTheRestOfThePictureAlone) {
    camera.setDepthSort(true);
    addText(camera, {20, 50});
    // The first three are not finite. 1e30 is, and it still fits a float, so it is tried as a
    // coordinate and as a font size but not in the block below.
    for (const double value : {double(NAN), HUGE_VAL, -HUGE_VAL, 1e30}) {
        addText(camera, {value, 20});
        addText(camera, {20, 20}).setFont({.points = float(value)});
        if (!std::isfinite(value)) {
            addText(camera, {20, 20, value});
            addText(camera, {20, 20}).setRotation(value);
            Text& boxed = addText(camera, {20, 20});
            boxed.setBackgroundColor(red);
            boxed.setMargin(value);
        }
    }
    // Just the text at {20, 50} may show: a bad value in the depth, angle or margin drops its text
    // altogether, letters included.
    EXPECT_TRUE(picturesAgree(draw(), expected({}, {20, 50}), sameTexels));
    EXPECT_TRUE(picturesAgree(canvas().printToImage(), expected({}, {20, 50}), sameTexels));
    EXPECT_THAT(takeReportIds(), testing::Each("KORVAX:KZ:UnimplementedRenderingFeature")) << "1e30 points";
}

} // namespace
} // namespace test
