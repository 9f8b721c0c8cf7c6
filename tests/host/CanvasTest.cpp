/*
 * Checks a canvas from the host's side: what it refuses and in which words, how scale, tiles and
 * flips make up one picture, and what happens when it is resized, closed or used beside others.
 * The tests change the figure and the options of the fixture and then call draw(), while
 * refusalOf() turns an exception into text that can be compared. Several tests depend on the order
 * of work between the host's thread and the rendering thread, and hold one of them back to fix
 * that order.
 */
#include "canvas/Work.h"
#include "kzcore/Exceptions.h"
#include "support/FigureTest.h"
#include "support/Listeners.h"

#include <climits>
#include <cmath>
#include <regex>
#include <thread>

namespace {

using namespace graphics::scene;
using namespace test;
using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;
using ZEPHCanvas = FigureTest;

/// The identifier and the sentence of what the call threw, or "done".
template <class Call>
std::string refusalOf(Call call) {
    // Only the canvas's own kind of exception is turned into text; any other passes through and
    // fails the test. The word "done" matches no expected refusal, so a call that wrongly succeeds
    // is noticed.
    try {
        call();
    } catch (const kz::MsgException& refusal) {
        return refusal.GetID() + ": " + refusal.what();
    }
    return "done";
}

/// The largest tile that a refusal names.
int largestTileIn(const std::string& refusal) {
    std::smatch tile;
    // Without a match the answer is 0, which stops the caller at its check for more than 1000.
    if (!std::regex_search(refusal, tile, std::regex("tiles from 1 to (\\d+) pixels")))
        return 0;
    return std::stoi(tile[1]);
}

TEST_F(ZEPHCanvas, NothingEscapesTheRenderingThread) {
    canvas().runOnRenderingThread([](auto&) { throw std::runtime_error("out of order"); });
    // An int is no std::exception, so a handler for those alone would let it end the process.
    canvas().runOnRenderingThread([](auto&) { throw 42; });

    const auto reports = takeReports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].text, "out of order");
    // A full white picture shows that the rendering thread has outlived both exceptions.
    EXPECT_EQ(countPixels(draw(), white), 100 * 100);
}

TEST_F(ZEPHCanvas, SaysWhatItCannotMake) {
    EXPECT_THROW(kz::ZEPHCanvas({.samples = 63}), kz::MsgException);

    EXPECT_THROW(draw({.scale = 1000}), kz::ScaleOutOfRangeException);
    EXPECT_EQ(countPixels(draw(), white), 100 * 100);
}

TEST_F(ZEPHCanvas, RefusesSizesOutOfRangeWhereTheyAreAsked) {
    const std::string canvasSize = "KORVAX:kzcore:Canvas:InvalidSize: A canvas cannot be ";
    // The last size has only 10 million pixels, fewer than many a normal picture of 4000 x 4000,
    // so it is refused for its width and not for its area.
    for (const auto& [width, height] : {std::pair(-1, -1), {INT_MAX, INT_MAX}, {1 << 20, 10}})
        EXPECT_THAT(refusalOf([&] { kz::ZEPHCanvas({.width = width, .height = height}); }),
                    StartsWith(canvasSize + std::to_string(width) + " x " + std::to_string(height) +
                               " pixels. Give it a width and a height from 0 to "));
    EXPECT_THAT(refusalOf([&] { canvas().resize(-100, -100); }), StartsWith(canvasSize + "-100 x -100"));
    // A refused resize must leave the former size in place.
    EXPECT_EQ(draw().getWidth(), 100);

    // The texts start after the prefix that the loop below puts before them. NaN has a case of its
    // own because it fails every comparison, so a test for scales of 0 or less would let it
    // through. The least scale named, 0.0101, makes 1.01 pixels out of 100, which is just enough
    // for one.
    const struct {
        kz::CaptureOptions how;
        std::string says;
    } captures[] = {
        {{.scale = -1}, "InvalidScale: The scale of a picture is a finite number above 0, not -1."},
        {{.scale = std::nan("")},
         "InvalidScale: The scale of a picture is a finite number above 0, not nan."},
        {{.scale = 0}, "InvalidScale: The scale of a picture is a finite number above 0, not 0."},
        {{.scale = 1e-9},
         "ScaleOutOfRange: At the scale 1e-09 the picture would be 0 x 0 pixels. "
         "Give a scale from 0.0101 to "},
        {{.scale = 1e6}, "ScaleOutOfRange: At the scale 1e+06 the picture would be 1e+08 x 1e+08 pixels."},
        {{.tile = -3}, "InvalidTile: Tiles of -3 pixels do not fit"},
    };
    for (const auto& [how, says] : captures)
        EXPECT_THAT(refusalOf([&] { draw(how); }), StartsWith("KORVAX:kzcore:Canvas:" + says));
}

TEST_F(ZEPHCanvas, DrawsAPictureLargerThanTheSurfaceInTilesThatAddUp) {
    // Wider at the scale than any surface, so that it needs tiles, and low, so that they are cheap.
    options.width = 800;
    options.height = 10;
    Camera& camera = addPixelCamera();
    addRectangle(camera, {100, 0, 700, 5}, red);
    addRectangle(camera, {0, 5, 800, 10}, blue);
    constexpr double scale = 8;

    const gui_objects::Image picture = draw({.scale = scale});
    ASSERT_EQ(picture.getWidth(), 6400);
    EXPECT_EQ(inkBounds(picture), Rectangle2i(0, 0, 6400, 80));
    // The red rectangle is 600 x 5 pixels, and 4800 x 40 at the scale of 8. A seam, a gap or an
    // overlap between tiles would change the exact counts.
    EXPECT_EQ(countPixels(picture, red), 4800 * 40);
    EXPECT_EQ(countPixels(picture, blue), 6400 * 40);
    // Tiles of 1000 do not divide 6400, so the seventh column has only 400 pixels to fill.
    EXPECT_TRUE(picturesAgree(picture, draw({.scale = scale, .tile = 1000, .flip = true})));

    // The largest tile that a refusal names is one that fits.
    const std::string refusal = refusalOf([&] { draw({.scale = scale, .tile = 1 << 20}); });
    EXPECT_THAT(refusal, StartsWith("KORVAX:kzcore:Canvas:InvalidTile: Tiles of 1048576 pixels do not fit: "
                                    "each is drawn with a border of 128 pixels"));
    ASSERT_GT(largestTileIn(refusal), 1000);
    EXPECT_TRUE(picturesAgree(picture, draw({.scale = scale, .tile = largestTileIn(refusal)})));
    // One pixel more must be refused, so the size named is the true limit and not merely one that
    // works.
    EXPECT_THAT(refusalOf([&] { draw({.scale = scale, .tile = largestTileIn(refusal) + 1}); }),
                StartsWith("KORVAX:kzcore:Canvas:InvalidTile"));
}

TEST_F(ZEPHCanvas, AnEmptyCanvasRefusesAtOnceToBeHitOrPrinted) {
    options.width = options.height = 0;
    // The time is taken because the refusal has to come at once, and not after waiting for an
    // answer that an empty canvas never gives.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(refusalOf([&] {
                  canvas().hitTest({0, 0, 0, 0});
              }),
              "KORVAX:kzcore:Canvas:EmptyCanvas: The canvas is 0 x 0 pixels, so there is nothing to test for "
              "hits. Give it a size first.");
    EXPECT_THAT(refusalOf([&] { canvas().printToImage(); }), HasSubstr("nothing to print"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
}

TEST_F(ZEPHCanvas, ScalesTilesAndFlipsOnePicture) {
    options.samples = 4;
    addRectangle(addPixelCamera(), {10, 20, 55, 40}, red);
    const gui_objects::Image doubled = draw({.scale = 2});

    EXPECT_EQ(doubled.getWidth(), 200);
    EXPECT_EQ(inkBounds(doubled), Rectangle2i(20, 40, 110, 80));
    // The borders of the tiles at 48 and 96 cut through the rectangle, which reaches from 20 to
    // 110 across.
    EXPECT_TRUE(picturesAgree(doubled, draw({.scale = 2, .tile = 48, .flip = true})));
}

TEST_F(ZEPHCanvas, TheFigureFollowsAResize) {
    addRectangle(addPixelCamera(), {0, 0, 50, 50}, red);
    draw();
    // The empty size in between gives an empty picture, and must not spoil the proportions. The
    // rectangle covers half of the width and half of the height, so at 60 x 200 it ends at 30 and
    // 100.
    canvas().resize(0, 0);
    EXPECT_EQ(draw().getWidth(), 0);
    canvas().resize(60, 200);
    EXPECT_EQ(inkBounds(draw()), Rectangle2i(0, 0, 30, 100));
}

TEST_F(ZEPHCanvas, ExposesInARowDrawOneFrame) {
    StatisticsRecorder recorder(client());
    // Both exposes are sent from the rendering thread itself, which cannot begin to draw for the
    // first before the second is there. Sent from the host's thread, they might be drawn one by
    // one.
    canvas().runOnRenderingThread([](auto& proxy) {
        proxy.causeExpose();
        proxy.causeExpose();
    });
    canvas().finish();
    EXPECT_EQ(recorder.frames.size(), 1u);
}

TEST_F(ZEPHCanvas, NoWaitOutlastsItsClosingAndEachCallSaysItIsClosed) {
    addRectangle(addPixelCamera(), {0, 0, 50, 50}, red);
    canvas().update(figure);
    canvas().close();
    // This must return, although the frame of the update may never have been drawn.
    canvas().finish();

    const std::function<void()> calls[] = {
        [&] { canvas().update(figure); },
        [&] { canvas().capture(); },
        [&] {
            canvas().hitTest({10, 10, 10, 10});
        },
        [&] { canvas().printToImage(); },
        [&] { canvas().resize(10, 10); },
        [&] { canvas().drawFrame(); },
    };
    for (const auto& call : calls)
        EXPECT_THAT(refusalOf(call), StartsWith("KORVAX:kzcore:Canvas:CanvasClosed: The canvas is closed"));
}

TEST_F(ZEPHCanvas, AHitTestThatItsCanvasEndsIsNoMiss) {
    addRectangle(addPixelCamera(), {0, 0, 50, 50}, red);
    draw();
    // The place is a hit before the closing, so an empty answer afterwards could only be wrong.
    ASSERT_NE(canvas().hitTest({10, 10, 10, 10}).node, nullptr);

    // The rendering thread is held until the canvas is closing, so that the hit test waits behind it.
    kz::postWork(canvas().getServer(), [&] {
        while (canvas().isValid())
            std::this_thread::yield();
        // The thread is held a little longer, so that the closing is well under way when the hit
        // test gets its turn.
        std::this_thread::sleep_for(50ms);
    });
    std::thread closer([&] {
        // The pause lets the hit test start to wait first. If the closing came before it, the call
        // would be refused on entry and the case of a waiting one would not be tried.
        std::this_thread::sleep_for(50ms);
        canvas().close();
    });
    EXPECT_THAT(refusalOf([&] {
                    canvas().hitTest({10, 10, 10, 10});
                }),
                StartsWith("KORVAX:kzcore:Canvas:CanvasClosed"));
    // A std::thread that is destroyed before it is joined ends the process.
    closer.join();
    EXPECT_THAT(takeReportIds(), ElementsAre("KORVAX:kzcore:Canvas:WaitingObjectReferenceInvalid"));
}

TEST_F(ZEPHCanvas, CanvasesDrawAtOnceWithoutDisturbingEachOther) {
    addRectangle(addPixelCamera(), {10, 10, 30, 30}, red);
    const gui_objects::Image expected = draw();

    // Each newcomer takes the context id that the one before it left.
    for (const Color4b color : {green, blue, black}) {
        // The figure is declared before its canvas, so it is destroyed after it.
        Figure other;
        addRectangle(other.addCamera(), {-1, -1, 0, 1}, color);
        kz::ZEPHCanvas newcomer(options);
        newcomer.update(other);
        for (int frame = 0; frame < 5; ++frame) {
            // Nothing waits for this expose, so the newcomer can draw while the first canvas draws
            // its own picture.
            newcomer.getClient().causeExpose();
            EXPECT_TRUE(picturesAgree(draw(), expected));
        }
        newcomer.restart(kz::ZEPHCanvas::Restart::NewContext);
        // The rectangle runs from -1 to 0 across in the default view, which is the left half of
        // 100 pixels.
        EXPECT_EQ(countPixels(newcomer.capture(), color), 50 * 100);
    }
    EXPECT_TRUE(picturesAgree(draw(), expected));
}

} // namespace
