#include "kzcore/Exceptions.h"
#include "support/FigureTest.h"
#include "support/Listeners.h"

namespace {

using namespace graphics::scene;
using namespace test;
using testing::ElementsAre;
using ZEPHCanvas = FigureTest;

TEST_F(ZEPHCanvas, NothingEscapesTheRenderingThread) {
    canvas().runOnRenderingThread([](auto&) { throw std::runtime_error("out of order"); });
    canvas().runOnRenderingThread([](auto&) { throw 42; });

    const auto reports = takeReports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].text, "out of order");
    EXPECT_EQ(countPixels(draw(), white), 100 * 100);
}

TEST_F(ZEPHCanvas, SaysWhatItCannotMake) {
    EXPECT_THROW(kz::ZEPHCanvas({.samples = 63}), kz::MsgException);

    EXPECT_EQ(draw({.scale = 1000}).getWidth(), 0);
    EXPECT_THAT(takeReportIds(), ElementsAre("KORVAX:kzcore:Canvas:SurfaceTooLarge"));
    EXPECT_EQ(countPixels(draw(), white), 100 * 100);
}

TEST_F(ZEPHCanvas, ScalesTilesAndFlipsOnePicture) {
    options.samples = 4;
    addRectangle(addPixelCamera(), {10, 20, 55, 40}, red);
    const gui_objects::Image doubled = draw({.scale = 2});

    EXPECT_EQ(doubled.getWidth(), 200);
    EXPECT_EQ(inkBounds(doubled), Rectangle2i(20, 40, 110, 80));
    EXPECT_TRUE(picturesAgree(doubled, draw({.scale = 2, .tile = 48, .flip = true})));
}

TEST_F(ZEPHCanvas, TheFigureFollowsAResize) {
    addRectangle(addPixelCamera(), {0, 0, 50, 50}, red);
    draw();
    canvas().resize(0, 0);
    EXPECT_EQ(draw().getWidth(), 0);
    canvas().resize(60, 200);
    EXPECT_EQ(inkBounds(draw()), Rectangle2i(0, 0, 30, 100));
}

TEST_F(ZEPHCanvas, ExposesInARowDrawOneFrame) {
    StatisticsRecorder recorder(client());
    canvas().runOnRenderingThread([](auto& proxy) {
        proxy.causeExpose();
        proxy.causeExpose();
    });
    canvas().finish();
    EXPECT_EQ(recorder.frames.size(), 1u);
}

TEST_F(ZEPHCanvas, NoWaitOutlastsItsClosing) {
    addRectangle(addPixelCamera(), {0, 0, 50, 50}, red);
    canvas().update(figure);
    canvas().close();
    canvas().finish();
    EXPECT_EQ(draw().getWidth(), 0);
}

TEST_F(ZEPHCanvas, CanvasesDrawAtOnceWithoutDisturbingEachOther) {
    addRectangle(addPixelCamera(), {10, 10, 30, 30}, red);
    const gui_objects::Image expected = draw();

    // Each newcomer takes the context id that the one before it left.
    for (const Color4b color : {green, blue, black}) {
        Figure other;
        addRectangle(other.addCamera(), {-1, -1, 0, 1}, color);
        kz::ZEPHCanvas newcomer(options);
        newcomer.update(other);
        for (int frame = 0; frame < 5; ++frame) {
            newcomer.getClient().causeExpose();
            EXPECT_TRUE(picturesAgree(draw(), expected));
        }
        newcomer.restart(kz::ZEPHCanvas::Restart::NewContext);
        EXPECT_EQ(countPixels(newcomer.capture(), color), 50 * 100);
    }
    EXPECT_TRUE(picturesAgree(draw(), expected));
}

} // namespace
