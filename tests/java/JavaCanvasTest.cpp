#include "canvas/JavaCanvas.h"

#include "canvas/Work.h"
#include "java/JavaSceneServerPeerOwner.h"
#include "java/javlink/Instance.h"
#include "kzcore/Renderer.h"
#include "support/FigureTest.h"
#include "support/Lettering.h"
#include "support/Listeners.h"
#include "support/Process.h"
#include "vy/Typed.h"

#include <dlfcn.h>
#include <jvmti.h>

#include <future>
#include <numeric>
#include <thread>

namespace {

using namespace graphics::scene;
using namespace gui_objects::scene_server;
using gui_objects::Cookie;
using javlink::callMethod;
using testing::ElementsAre;
using testing::FieldsAre;

struct Sink : kz::EventSink {
    void sceneNodeEnter(const ombix::COSInterfacePtr& object) override { note("enter ", object); }
    void sceneNodeExit(const ombix::COSInterfacePtr& object) override { note("exit ", object); }
    void note(const std::string& act, const ombix::COSInterfacePtr& object) {
        crossings.push_back(act + ombix::getPart<SceneNode>(object)->getDescription());
    }
    std::vector<std::string> crossings;
};

class JavaCanvas : public test::FigureTest {
protected:
    Sink sink;
    kz::JavaCanvas java{options.width, options.height, &sink};
    kz::SceneClient& javaClient = java.getClient();
};

TEST_F(JavaCanvas, GivesImageDataInPlanesOfColumns) {
    options = {.width = 2, .height = 3};
    java.resize(2, 3);
    Camera& camera = addPixelCamera();
    for (int x = 0; x < 2; ++x)
        for (int row = 0; row < 3; ++row) {
            const auto place = static_cast<std::uint8_t>(3 * x + row);
            test::addRectangle(camera, Rectangle2d::fromSize(x, 2 - row, 1, 1),
                               {place, std::uint8_t(place + 6), std::uint8_t(place + 12)});
        }
    java.update(figure);

    std::vector<std::uint8_t> inOrder(18);
    std::iota(inOrder.begin(), inOrder.end(), 0);
    const vy::ArrayPtr data = javaClient.getCData(true, java);
    EXPECT_THAT(vy::elements<std::uint8_t>(data.get()), testing::ElementsAreArray(inOrder));
    EXPECT_THAT(vy::elements<std::uint8_t>(javaClient.getCData(false, java).get()), testing::IsEmpty());
}

TEST_F(JavaCanvas, MeasuresTextAsTheOtherFontLibraryDoes) {
    const test::Words words{.lines = {u"Quay 7", u"", u"\u03bb"},
                            .points = 100,
                            .props = {.horizontalAlignment = gui_objects::font::HorizontalAlignment::Right},
                            .weight = FontWeightType::Bold};
    const Cookie font = javaClient.createAndRegisterFont(words.name, words.weight, words.angle, words.points);
    const Rectangle2d bounds =
        javaClient.doGetTextLogicalBounds({.font = font, .props = words.props, .lines = words.lines});

    const Rectangle2d expected = test::layOut(words)->getLogicalBounds();
    for (const auto edge :
         {&Rectangle2d::getXMin, &Rectangle2d::getYMin, &Rectangle2d::getXMax, &Rectangle2d::getYMax})
        EXPECT_NEAR((bounds.*edge)(), (expected.*edge)(), 1);
}

TEST_F(JavaCanvas, PaintsATurnedTextAndADashedLineWhereThePainterDoes) {
    Camera& camera = addPixelCamera();
    auto& text = camera.add<Text>();
    text.setVertices({{40, 20, 0}});
    text.setStrings({"L"});
    text.setFont({.points = 50});
    text.setRotation(30);
    auto& line = camera.add<LineStrip>();
    line.setVertices({{5, 95, 0}, {95, 80, 0}});
    line.setLineStyle(LineStyle::Dashed);
    line.setLineWidth(3);
    line.setColor(test::red);

    java.update(figure);
    const gui_objects::Image picture = java.capture();
    EXPECT_GT(test::countPixels(picture, test::black), 100);
    EXPECT_GT(test::countPixels(picture, test::red), 50);
    options.mode = RenderMode::Painter;
    EXPECT_TRUE(test::picturesAgree(picture, draw(), {.tolerance = 64, .outliers = 10}));
}

TEST_F(JavaCanvas, PassesSettingsToItsPeerAndPaintsWhenExposed) {
    test::StatisticsRecorder recorder(javaClient);
    for (const bool on : {false, true}) {
        javaClient.setRenderMode(on ? RenderMode::OpenGL : RenderMode::Painter);
        javaClient.setRenderingHint(RenderingHints::GraphicsSmoothing, on);
        java.finish();
        EXPECT_EQ(callMethod<bool>(java.getPeer(), "getUseJogl", "()Z"), on);
        EXPECT_EQ(callMethod<bool>(java.getPeer(), "getRenderingHint", "(I)Z", {1}), on);
    }
    EXPECT_EQ(recorder.frames.size(), 2u) << "one for each change of smoothing";
}

TEST_F(JavaCanvas, ReportsEntriesAndExitsOnlyWhileAsked) {
    Camera& camera = addPixelCamera();
    test::addRectangle(camera, {0, 0, 40, 40}, test::red).setDescription("low");
    test::addRectangle(camera, {0, 60, 40, 100}, test::blue).setDescription("high");
    java.update(figure);

    java.movePointer(20, 80);
    javaClient.setEnterExitEnabled(true);
    for (const auto& [x, y] : {std::pair(20, 20), {25, 25}, {20, 80}, {80, 80}})
        java.movePointer(x, y);
    javaClient.setEnterExitEnabled(false);
    java.movePointer(20, 20);
    EXPECT_THAT(sink.crossings, ElementsAre("enter low", "exit low", "enter high", "exit high"));
}

TEST_F(JavaCanvas, OutlivesFailuresOnBothSidesAndEndsWaitsOnceClosed) {
    kz::postWork(java.getServer(), [] { throw std::runtime_error("from a command"); });
    java.resize(1 << 16, 1 << 16);
    const auto says = [](const char* text) {
        return testing::Field(&services::Report::text, testing::HasSubstr(text));
    };
    EXPECT_THAT(test::takeReports(), ElementsAre(says("from a command"), says("java.lang.")));

    java.resize(30, 20);
    java.update(figure);
    EXPECT_EQ(test::countPixels(java.capture(), test::white), 30 * 20);

    java.close();
    java.finish();
    EXPECT_EQ(javaClient.doGetTextLogicalBounds({}), Rectangle2d(0, 0, 1, 1));
    EXPECT_THROW(java.capture(), kz::CanvasClosedException);
}

TEST(JavaProxy, AsksJavaAboutTheScreenAndTheViewport) {
    const auto proxy = kz::createJavaSceneServer();
    kz::EventSink sink;
    EXPECT_EQ(kz::createSceneClient(*proxy->getServer(), sink)->getScreenResolution(), 96);
    EXPECT_THAT(proxy->getScreenInfo(), FieldsAre(1920, 1080, 96));

    callMethod(dynamic_cast<kz::JavaSceneServerPeerOwner&>(*proxy).getPeer(), "setSize", "(II)V", {30, 20});
    kz::postWorkAndWait(*proxy->getServer(), [] {});
    EXPECT_THAT(proxy->getViewportSize(), FieldsAre(30, 20));
}

TEST(JavaProxy, DiesAfterTheCommandInHandAndDestroysThoseBehindIt) {
    auto proxy = kz::createJavaSceneServer();
    kz::SceneServerFrontEnd& server = *proxy->getServer();
    std::promise<void> started;
    bool finished = false;
    const auto held = std::make_shared<int>();

    // The first command lasts until the peer drops a command at once, which it does only when closing.
    kz::postWork(server, [&] {
        const auto queueAnother = [&] {
            const long holders = held.use_count();
            kz::postWork(server, [held] { ADD_FAILURE() << "A queued command ran"; });
            return held.use_count() > holders;
        };
        EXPECT_TRUE(queueAnother());
        started.set_value();
        while (queueAnother())
            std::this_thread::yield();
        finished = true;
    });
    started.get_future().wait();
    proxy.reset();

    EXPECT_TRUE(finished);
    EXPECT_EQ(held.use_count(), 1);
}

/// The global and local references that native code holds, as the virtual machine counts them.
int countNativeReferences() {
    void* library = dlopen("libjvm.so", RTLD_NOW | RTLD_NOLOAD);
    JavaVM* machine = nullptr;
    reinterpret_cast<decltype(&JNI_GetCreatedJavaVMs)>(dlsym(library, "JNI_GetCreatedJavaVMs"))(&machine, 1,
                                                                                                nullptr);
    jvmtiEnv* tools = nullptr;
    machine->GetEnv(reinterpret_cast<void**>(&tools), JVMTI_VERSION_1_2);
    const jvmtiCapabilities capabilities{.can_tag_objects = 1};
    tools->AddCapabilities(&capabilities);

    const jvmtiHeapCallbacks callbacks{
        .heap_reference_callback = [](jvmtiHeapReferenceKind kind, const jvmtiHeapReferenceInfo*, jlong,
                                      jlong, jlong, jlong*, jlong*, jint, void* count) -> jint {
            *static_cast<int*>(count) +=
                kind == JVMTI_HEAP_REFERENCE_JNI_GLOBAL || kind == JVMTI_HEAP_REFERENCE_JNI_LOCAL;
            return 0;
        }};
    int count = 0;
    EXPECT_EQ(tools->FollowReferences(0, nullptr, nullptr, &callbacks, &count), JVMTI_ERROR_NONE);
    return count;
}

using JavaMachine = test::FigureTest;

TEST_F(JavaMachine, KeepsNoReferenceToClosedCanvases) {
    const auto useACanvas = [] {
        kz::JavaCanvas java(8, 8);
        kz::SceneClient& client = java.getClient();
        const Cookie font =
            client.createAndRegisterFont(u"DejaVu Sans", FontWeightType::Normal, FontAngleType::Normal, 9);
        client.doGetTextLogicalBounds({.font = font, .lines = {u"x"}});
        java.capture();
    };
    useACanvas();
    const int before = countNativeReferences();
    constexpr int rounds = 40;
    for (int round = 0; round < rounds; ++round)
        useACanvas();
    // The machine's compilers take and drop a few of their own.
    EXPECT_LT(countNativeReferences() - before, rounds / 2);
}

TEST_F(JavaMachine, IsNotLoadedForOtherCanvases) {
    if (test::rerunWith({}))
        return;
    options = {.width = 0, .height = 0, .mode = RenderMode::Painter};
    EXPECT_EQ(client().getScreenResolution(), 96);
    EXPECT_EQ(dlopen("libjvm.so", RTLD_NOW | RTLD_NOLOAD), nullptr);
}

} // namespace
