/*
 * Lays out lines of text through the cairo font code and checks the outcome as bounds in points,
 * as pixels, or as pieces handed to an image proxy. Most checks go from `Words` through `layOut`
 * to a handler, which `stamp` puts on a 200 by 200 image at a fixed anchor or `render` turns into
 * an image of its own. Pictures are compared with one another, so no reference files are needed.
 * The last test turns character arrays and cells into the lines that such a layout takes.
 */
#include "cairo/Fonts.h"

#include "gui_objects/ArrayErrors.h"
#include "support/Lettering.h"
#include "vy/Array.h"

#include <numbers>
#include <thread>

namespace test {
namespace {

using namespace gui_objects;
using namespace gui_objects::font;
using testing::ElementsAre;

constexpr Rectangle2i::Point anchor{100, 100};

/// In pixels from the anchor, y up.
Rectangle2i inkOf(const Words& words) {
    // Moving the bounds back by the anchor makes 0 the baseline or edge that the text was aligned
    // to.
    return inkBounds(stamp(*layOut(words), 200, 200, anchor)).translated(-anchor.x, -anchor.y);
}

Image pictureOf(const Words& words) {
    return stamp(*layOut(words), 200, 200, anchor);
}

TEST(Fonts, EachAlignmentPutsItsLineOnTheAnchor) {
    using H = HorizontalAlignment;
    using V = VerticalAlignment;
    const auto words = [](H horizontal, V vertical) {
        return Words{.lines = {u"H", u"HHH"}, .points = 30, .props = {0, horizontal, vertical}};
    };
    const auto bounds = [&](H horizontal, V vertical) {
        return layOut(words(horizontal, vertical))->getLogicalBounds();
    };

    // Left and bottom alignment puts the box's lower left corner at the origin, so each other
    // alignment is this box moved by its whole or half size.
    const Rectangle2d box = bounds(H::Left, V::Bottom);
    EXPECT_EQ(box.getXMin(), 0);
    EXPECT_EQ(box.getYMin(), 0);
    EXPECT_EQ(bounds(H::Right, V::Top), box.translated(-box.getWidth(), -box.getHeight()));
    EXPECT_EQ(bounds(H::Center, V::Middle), box.translated(-box.getWidth() / 2, -box.getHeight() / 2));
    EXPECT_EQ(inkOf(words(H::Left, V::Baseline)).getYMin(), 0);
    EXPECT_NEAR(inkOf(words(H::Left, V::Cap)).getYMax(), 0, 1);

    // The short line is aligned on its own: above the middle it is all there is.
    const Image right = pictureOf(words(H::Right, V::Middle));
    // The upper line is a single H, a third as wide as HHH. Aligned right, it leaves the left two
    // thirds of the box white in a row 15 pixels above the middle.
    for (int x = 0; x < anchor.x - box.getWidth() / 3; ++x)
        EXPECT_EQ(right.at(x, anchor.y + 15), white) << x;
}

TEST(Fonts, BoundsAreInPointsWhateverTheResolutionOrRotation) {
    const Rectangle2d bounds = layOut({.lines = {u"Waver"}})->getLogicalBounds();
    EXPECT_EQ(layOut({.lines = {u"Waver"}, .pixelsPerPoint = 3.7f, .props = {1}})->getLogicalBounds(),
              bounds);
    EXPECT_DOUBLE_EQ(
        layOut({.lines = {u"Waver"}, .points = 2 * Words().points})->getLogicalBounds().getWidth(),
        2 * bounds.getWidth());
}

TEST(Fonts, RotationTurnsTheInkCounterClockwiseAboutTheAnchor) {
    const Rectangle2i level = inkOf({.lines = {u"Home"}});
    const Rectangle2i upright = inkOf({.lines = {u"Home"}, .props = {std::numbers::pi / 2}});
    // A quarter turn takes (x, y) to (-y, x). The old top becomes the new left edge, and the old
    // left edge the new bottom.
    EXPECT_EQ(upright, Rectangle2i(-level.getYMax(), level.getXMin(), -level.getYMin(), level.getXMax()));
}

TEST(Fonts, TheImageHoldsAllTheInk) {
    for (const float points : {5.f, 11.3f, 47.f, 140.f})
        for (const double rotation : {0.0, 0.4, 2.5})
            for (const bool smoothing : {true, false}) {
                const Image image = render(
                    *layOut({.lines = {u"ƒjÅ", u"∫ÿW"},
                             .points = points,
                             .props = {rotation, HorizontalAlignment::Center, VerticalAlignment::Middle},
                             .angle = FontAngleType::Italic,
                             .smoothing = smoothing}));
                const Rectangle2i ink = inkBounds(image);
                // The comparisons are strict, so at least one blank pixel must remain on every
                // side. Ink that touches the border might have been cut off.
                EXPECT_TRUE(ink.getXMin() > 0 && ink.getYMin() > 0 && ink.getXMax() < image.getWidth() &&
                            ink.getYMax() < image.getHeight())
                    << points << " points at " << rotation << ": " << ink;
            }
}

TEST(Fonts, NameWeightAngleAndSmoothingEachChangeTheLetters) {
    const Image plain = pictureOf({});
    EXPECT_NE(pictureOf({.name = u"DejaVu Serif"}), plain);
    EXPECT_NE(pictureOf({.weight = FontWeightType::Bold}), plain);
    EXPECT_NE(pictureOf({.angle = FontAngleType::Italic}), plain);
    EXPECT_FALSE(inkOf({.name = u"No such font"}).isEmpty());

    const Image jagged = pictureOf({.smoothing = false});
    EXPECT_GT(countPixels(jagged, black), 0);
    // Without smoothing there are no greys: black and white together make up the 40,000 pixels.
    EXPECT_EQ(countPixels(jagged, black) + countPixels(jagged, white), 200 * 200);
}

TEST(Fonts, AnyUnitsAreLaidOut) {
    // This font lacks the double-struck E, a surrogate pair. The box for a missing letter would hang lower.
    const auto bottomOf = [](const char16_t* letter) {
        return inkOf({.lines = {letter}, .points = 40, .name = u"DejaVu Sans Mono"}).getYMin();
    };
    EXPECT_EQ(bottomOf(u"\U0001D53C"), 0);
    EXPECT_LT(bottomOf(u"\U0010FF00"), 0);
    // Both surrogates stand alone here, a low one before b and a high one at the end. Each is
    // drawn as U+FFFD, and the letters around them are kept.
    EXPECT_EQ(pictureOf({.lines = {{u'a', 0xDC00, u'b', 0xD835}}}),
              pictureOf({.lines = {u"a\uFFFDb\uFFFD"}}));
    EXPECT_EQ(pictureOf({.lines = {{u'a', 0, u'b'}}}), pictureOf({.lines = {u"a b"}}));
    // A line feed within a string starts a new line, and two in a row leave an empty line between
    // them.
    EXPECT_EQ(pictureOf({.lines = {u"a\n\nb"}}), pictureOf({.lines = {u"a", u"", u"b"}}));
}

TEST(Fonts, AbsurdSizesGiveNoImageAndSpoilNothing) {
    const Image before = pictureOf({});
    for (const float size : {0.f, -1.f, 1e-30f, 2000.f, 1e9f, INFINITY, NAN}) {
        EXPECT_EQ(render(*layOut({.points = 12 * size})).getWidth(), 0) << size;
        EXPECT_EQ(render(*layOut({.pixelsPerPoint = size})).getWidth(), 0) << size;
    }
    EXPECT_EQ(render(*layOut({.props = {NAN}})).getWidth(), 0);
    // Drawing the same words again shows that none of the refused sizes left an error or a bad
    // scale behind for later text.
    EXPECT_EQ(pictureOf({}), before);
}

TEST(Fonts, ALargeImageComesInPiecesThatASurfaceHolds) {
    struct Pieces : ImageProxy {
        void setImage(const Rectangle2i& place, std::span<const Color4b> pixels) override {
            EXPECT_EQ(pixels.size(), std::size_t(place.getWidth()) * place.getHeight());
            places.push_back(place);
        }
        std::vector<Rectangle2i> places;
    };
    const auto text = layOut({.lines = {UTF16String(20'000, u'W')}});
    const Rectangle2i whole = text->getImageRectangle();
    // The text must be far wider than one piece, or the loop below would never see it split.
    ASSERT_GT(whole.getWidth(), 10 * TextHandler::largestPiece);

    // A part, the whole, and nothing.
    for (const Rectangle2i& part : {Rectangle2i(-5000, -3, 9000, 1), whole, Rectangle2i(0, 100, 10, 200)}) {
        Pieces pieces;
        text->render(pieces, part);
        const Rectangle2i shown = intersection(whole, part);
        long long pixels = 0;
        for (const Rectangle2i& place : pieces.places) {
            EXPECT_LE(std::max(place.getWidth(), place.getHeight()), TextHandler::largestPiece);
            // A piece that reached outside the requested part, or outside the text, would be
            // changed by this intersection.
            EXPECT_EQ(intersection(place, shown), place);
            pixels += (long long)place.getWidth() * place.getHeight();
        }
        // The areas must add up to the visible part. The third part lies above the text, so there
        // the sum is 0.
        EXPECT_EQ(pixels, (long long)shown.getWidth() * shown.getHeight()) << part;
    }
}

TEST(Fonts, ServeSeveralThreadsAndOutliveThem) {
    std::shared_ptr<Font> font;
    // The thread that creates the font has ended before the font is first used.
    std::jthread([&] { font = createFont({}); }).join();

    std::unique_ptr<TextHandler> texts[4];
    Image images[4];
    {
        std::vector<std::jthread> threads;
        for (int i = 0; i < 4; ++i)
            threads.emplace_back([&, i, font] {
                for (int round = 0; round < 20; ++round) {
                    // The scale shrinks from 20 to 20 / 20 = 1 in the last round, so what stays in
                    // the slot can be compared with a default layout. Each thread writes to its
                    // own slot, so no lock is needed.
                    texts[i] = layOut(*font, {.pixelsPerPoint = 20.f / (round + 1)});
                    images[i] = render(*texts[i]);
                }
            });
        // Each thread holds its own copy of the pointer, so the last owner is a worker. The
        // threads are joined at the end of this block, before the slots are read.
        font.reset();
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(images[i], render(*layOut({})));
        EXPECT_EQ(render(*texts[i]), images[i]);
    }
}

TEST(Fonts, LinesComeFromCharacterRowsAndCells) {
    const std::size_t size[] = {2, 3};
    vyArray* matrix = vyCreateNumericArray(size, vyCHAR_CLASS);
    // Characters are stored column by column: a d, b blank, c blank. The rows read "abc" and "d
    // ", and the second loses its trailing blanks.
    std::ranges::copy(std::u16string_view(u"adb c "), static_cast<char16_t*>(vyGetData(matrix)));
    const vy::ArrayPtr cells(vyCreateCellMatrix(3, 1));
    vySetCell(cells.get(), 0, matrix);
    vySetCell(cells.get(), 2, vyCreateString("λ "));
    // The cell that was never set gives an empty line, while the single-row string keeps its
    // trailing blank.
    EXPECT_THAT(createUTF16StringsFromArray(cells.get()), ElementsAre(u"abc", u"d", u"", u"λ "));

    vySetCell(cells.get(), 1, vyCreateNumericArray(size, vyDOUBLE_CLASS));
    EXPECT_THROW(createUTF16StringsFromArray(cells.get()), InvalidArrayClassException);
}

} // namespace
} // namespace test
