/*
 * Checks whole frames on a canvas of 100 by 100 pixels: what they show, which errors they report
 * and what their statistics count. Code that needs OpenGL directly is handed to the rendering
 * thread, where the context is current, and the effect is read afterwards from the picture, the
 * reports or the recorded frames. A context is checked in the first frame after a restart, so
 * tests of that check restart the canvas first.
 */
#include "kzcore/Renderer.h"
#include "support/FigureTest.h"
#include "support/Listeners.h"

#include <osg/GLExtensions>

#include <GL/gl.h>

namespace {

using namespace graphics::scene;
using namespace test;
using testing::ElementsAre;
using Frame = FigureTest;

TEST_F(Frame, IsLightGreyUntilItIsGivenAColourWhoseAlphaDoesNotCount) {
    EXPECT_EQ(countPixels(canvas().capture(), {204, 204, 204}), 100 * 100);

    figure.setColor({10, 20, 30, 0});
    EXPECT_EQ(countPixels(draw(), {10, 20, 30}), 100 * 100);
    std::array<GLubyte, 4> pixel{};
    canvas().runOnRenderingThread(
        [&](auto&) { glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data()); });
    // The figure's colour has alpha 0, yet the framebuffer must come out opaque.
    EXPECT_EQ(pixel[3], 255);
}

TEST_F(Frame, LaterCamerasCoverEarlierOnesAndOnlyASortedOneTestsDepth) {
    Camera& sorted = addPixelCamera();
    sorted.setDepthSort(true);
    addRectangle(sorted, {0, 0, 60, 100}, red, 50);
    // Drawn after the red one but farther from the eye, which looks down from positive z, so the
    // depth test hides it.
    addRectangle(sorted, {0, 0, 60, 100}, black, 0);
    Camera& unsorted = addPixelCamera();
    addRectangle(unsorted, {40, 0, 100, 100}, black, 0);
    // Farther away than the black one but drawn later, which is what counts without a depth test.
    addRectangle(unsorted, {40, 0, 100, 100}, green, -50);

    const gui_objects::Image image = draw();
    // Red spans x from 0 to 60, but the later camera covers it from 40 on, which leaves 40
    // columns. Black shows nowhere.
    EXPECT_EQ(countPixels(image, red), 40 * 100);
    EXPECT_EQ(countPixels(image, green), 60 * 100);
}

TEST_F(Frame, WithoutAContextReportsThatOpenGLIsMissing) {
    // This server has no peer, so its frame runs here, where no context is current.
    const auto proxy = kz::createZEPHSceneServer(nullptr);
    kz::EventSink sink;
    const auto client = kz::createSceneClient(*proxy->getServer(), sink);
    proxy->draw(0, false, 1, 1);
    EXPECT_THAT(takeReportIds(), ElementsAre("KORVAX:KZ:OpenGLInitialization"));
}

TEST_F(Frame, RefusesAViewportBeyondOpenGLUntilItShrinks) {
    canvas().restart(kz::ZEPHCanvas::Restart::SameContext);
    canvas().runOnRenderingThread([](auto& proxy) {
        GLint limits[2] = {};
        glGetIntegerv(GL_MAX_VIEWPORT_DIMS, limits);
        // One pixel wider than OpenGL allows.
        proxy.resize(0, 0, limits[0] + 1, 10);
        proxy.draw(0, false, 1, 1);
        // A failed check is not remembered as done, so the second frame repeats it and reports
        // again.
        proxy.draw(0, false, 1, 1);
    });
    EXPECT_THAT(takeReportIds(), ElementsAre("KORVAX:KZ:OpenGLViewportSize", "KORVAX:KZ:OpenGLViewportSize"));

    canvas().resize(100, 100);
    EXPECT_EQ(countPixels(draw(), white), 100 * 100);
}

TEST_F(Frame, ReportsTheErrorsThatOpenGLHasPending) {
    addRectangle(addPixelCamera(), {0, 0, 10, 10}, red);
    draw();
    // A negative width is an invalid value: OpenGL keeps the error pending until somebody asks,
    // which the next frame does.
    canvas().runOnRenderingThread([](auto&) { glLineWidth(-1); });
    canvas().drawFrame();

    const auto reports = takeReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].identifier, "KORVAX:KZ:OpenGLException");
    EXPECT_EQ(reports[0].text, "OpenGL error: Numeric argument out of range");
}

TEST_F(Frame, NamesAnOpenGLErrorWithoutATextByItsNumber) {
    draw();
    canvas().runOnRenderingThread([](auto&) {
        using Generate = void(GLAPIENTRY*)(GLsizei, GLuint*);
        using Bind = void(GLAPIENTRY*)(GLenum, GLuint);
        const auto generate = reinterpret_cast<Generate>(osg::getGLExtensionFuncPtr("glGenFramebuffers"));
        const auto bind = reinterpret_cast<Bind>(osg::getGLExtensionFuncPtr("glBindFramebuffer"));
        const auto destroy = reinterpret_cast<Generate>(osg::getGLExtensionFuncPtr("glDeleteFramebuffers"));
        // The former binding is put back below, so that the next frame draws into its own target
        // and the clear remains the only source of an error.
        GLint former = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &former);
        GLuint empty = 0;
        generate(1, &empty);
        bind(GL_FRAMEBUFFER, empty);
        glClear(GL_COLOR_BUFFER_BIT); // a framebuffer without attachments is incomplete
        bind(GL_FRAMEBUFFER, former);
        destroy(1, &empty);
    });
    canvas().drawFrame();

    const auto reports = takeReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].identifier, "KORVAX:KZ:OpenGLException");
    // 1286 is 0x0506, GL_INVALID_FRAMEBUFFER_OPERATION, raised by the clear above.
    EXPECT_EQ(reports[0].text, "OpenGL error: 1286");
}

TEST_F(Frame, StatisticsCoverOneUpdate) {
    Camera& camera = addPixelCamera();
    addRectangle(camera, {0, 0, 10, 10}, red);
    addRectangle(camera, {20, 0, 30, 10}, red);
    // Lies outside the camera's range of 0 to 100, so it is counted neither as visited nor as
    // visible.
    addRectangle(camera, {500, 0, 510, 10}, red);
    draw();

    StatisticsRecorder recorder(client());
    draw();
    draw();
    ASSERT_EQ(recorder.frames.size(), 2u);
    // If the counts were carried over from the frame before, this second one would show 4 instead
    // of 2.
    const kz::RenderStatistics& s = recorder.frames.back();
    EXPECT_EQ(s.numVisited, 2);
    EXPECT_EQ(s.numVisible, 2);
    EXPECT_GT(s.draw, 0);
    // The parts need not fill the whole frame, but may not exceed it; the small term allows for
    // rounding in the sum.
    EXPECT_GE(s.frame, s.preDraw + s.clear + s.conditioning + s.update + s.cull + s.draw + s.postDraw - 1e-9);
}

TEST_F(Frame, StatisticsAddUpTheDrawsOfAllTiles) {
    addRectangle(addPixelCamera(), {0, 0, 100, 100}, red);
    draw();

    StatisticsRecorder recorder(client());
    // Tiles of 50 pixels split the picture into 2 by 2 draws. Each meets the one rectangle, so the
    // single frame counts 4.
    draw({.tile = 50});
    ASSERT_EQ(recorder.frames.size(), 1u);
    const kz::RenderStatistics& s = recorder.frames[0];
    EXPECT_EQ(s.numVisited, 4);
    EXPECT_EQ(s.numVisible, 4);
    EXPECT_EQ(s.reserved, 0);
    EXPECT_EQ(s.numPeeledCameras, 0);
}

TEST_F(Frame, AFrameThatFailsTheContextCheckSpendsAllOfItsTimeAfterDrawing) {
    addRectangle(addPixelCamera(), {0, 0, 10, 10}, red);
    draw();
    canvas().restart(kz::ZEPHCanvas::Restart::SameContext);

    StatisticsRecorder recorder(client());
    canvas().runOnRenderingThread([](auto& proxy) {
        GLint limits[2] = {};
        glGetIntegerv(GL_MAX_VIEWPORT_DIMS, limits);
        proxy.resize(0, 0, limits[0] + 1, 10);
        // The frame is bracketed by hand, so that statistics are sent although its draw fails.
        proxy.beginFrame();
        proxy.draw(0, false, 1, 1);
        proxy.endFrame();
    });
    EXPECT_THAT(takeReportIds(), ElementsAre("KORVAX:KZ:OpenGLViewportSize"));
    ASSERT_EQ(recorder.frames.size(), 1u);
    kz::RenderStatistics s = recorder.frames[0];
    EXPECT_GT(s.postDraw, 0);
    // Only the two readings of the clock at the end of the frame lie between them.
    EXPECT_NEAR(s.frame, s.postDraw, 0.01);
    // With these two cleared, comparing with a default record shows that no other field was
    // touched.
    s.frame = s.postDraw = 0;
    EXPECT_EQ(s, kz::RenderStatistics());
}

TEST_F(Frame, IsTheSameAfterEitherRestart) {
    // Its state is as far from OpenGL's defaults as a frame leaves it.
    Camera& camera = addPixelCamera();
    camera.setDepthSort(true);
    camera.setTransparencyMethod(TransparencyMethod::ObjectSort);
    addRectangle(camera, {10, 10, 60, 60}, black)
        .setTextureMapped({{0, 0}, {0, 1}, {1, 1}, {1, 0}},
                          std::make_shared<Texture>(makeImage(2, 1, {red, green})));
    addRectangle(camera, {40, 40, 90, 90}, {0, 0, 255, 128}).setLayer(Layer::Front);
    const gui_objects::Image before = draw();
    // The left half of the texture is red and covers x from 10 to 35, so this pixel proves that
    // the texture is in use on the black face and that the comparison below means something.
    ASSERT_EQ(before.at(15, 15), red);

    using enum kz::ZEPHCanvas::Restart;
    // The order makes a new context follow both kinds of restart, and ends with a plain one after
    // a new context.
    for (const auto kind : {SameContext, NewContext, NewContext, SameContext}) {
        canvas().restart(kind);
        EXPECT_TRUE(picturesAgree(draw(), before));
    }
}

} // namespace
