/*
 * Drives a canvas window with real input and checks what its sink hears and what it shows.
 * `perform` runs xdotool as a separate process and then handles window events until the expected
 * line arrives, while `RecordingSink` turns each event into one line of text. Tests that need a
 * screen first ask for a rerun on a virtual display and return if that gives true.
 */
#include "kzcore/Exceptions.h"
#include "services/EventPump.h"
#include "support/FigureTest.h"
#include "support/Process.h"

#include <sys/resource.h>

#include <chrono>
#include <condition_variable>
#include <thread>

namespace {

using namespace graphics::scene;
using testing::ElementsAre;

class RecordingSink : public kz::EventSink {
public:
    std::vector<std::string> lines;

private:
    static std::string nameOf(const ombix::COSInterfacePtr& object) {
        // An event over empty space has no node, which shows as "nothing".
        const SceneNode* node = ombix::getPart<SceneNode>(object);
        return node ? node->getDescription() : "nothing";
    }
    // Puts a space before each word and then cuts off the first one, so "enter" and "red" give
    // "enter red".
    void note(const auto&... words) {
        std::ostringstream line;
        ((line << ' ' << words), ...);
        lines.push_back(line.str().substr(1));
    }
    void notePointer(const char* act, const UI_EventRecord& r) {
        // Gives lines such as "move 0 20 19 red": act, button, x, y and the object hit.
        note(act, r.getButton(), r.getScreenPoint().h, r.getScreenPoint().v, nameOf(r.getHitTestObject()));
    }

    void buttonDown(const UI_EventRecord& r) override {
        // The second press of a double click is noted as "double" in place of "down".
        notePointer(r.isDoubleClick() ? "double" : "down", r);
    }
    void buttonUp(const UI_EventRecord& r) override { notePointer("up", r); }
    void buttonMotion(const UI_EventRecord& r) override { notePointer("move", r); }
    void keyDown(const UI_EventRecord& r) override {
        note("press", r.getKey(), r.getCharacter(), r.getModifiers());
    }
    void keyUp(const UI_EventRecord& r) override { note("release", r.getKey()); }
    void sceneNodeHit(const ombix::COSInterfacePtr& object, const Point3d& point,
                      const UI_EventRecord&) override {
        // The depth shows which surface was hit: the glass lies at 1, hence "hit glass 1".
        note("hit", nameOf(object), point.z);
    }
    void sceneNodeEnter(const ombix::COSInterfacePtr& object) override { note("enter", nameOf(object)); }
    void sceneNodeExit(const ombix::COSInterfacePtr& object) override { note("exit", nameOf(object)); }
    void resized(const Rectangle2i& bounds) override { note("size", bounds.getWidth(), bounds.getHeight()); }
};

class Window : public testing::Test {
protected:
    /// Without a window manager, the window lies at the top left of the screen.
    static bool rerunOnVirtualDisplay() {
        return test::rerunWith({}, "xvfb-run -a -s '-screen 0 640x480x24 -noreset'");
    }

    // Red lies in front of the left half of the glass. The glass is half transparent, and the
    // camera sorts by depth.
    Window() {
        figure.setColor(test::white);
        Camera& camera = figure.addCamera();
        camera.setDepthSort(true);
        camera.setViewMatrix(Matrix4x4d::createTranslation({0, 0, -10}));
        test::addRectangle(camera, {-1, -1, 0, 0}, test::red, 2).setDescription("red");
        test::addRectangle(camera, {-1, -1, 1, 0}, {0, 0, 255, 128}, 1).setDescription("glass");
    }

    /// Does it as a user would, and gives what the sink hears up to the expected last line.
    std::vector<std::string> perform(const std::string& acts, const std::string& last) {
        // Forgets earlier events, so the result holds only what these acts caused.
        sink.lines.clear();
        EXPECT_EQ(test::runCommand("xdotool " + acts).exitCode, 0);
        // The events arrive some time after the command has ended. The deadline turns a missing
        // one into a failed comparison and not an endless wait.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while ((sink.lines.empty() || sink.lines.back() != last) &&
               std::chrono::steady_clock::now() < deadline)
            svWS_ProcessPendingEvents(100, svWS_NO_LIMIT, true);
        return sink.lines;
    }

    Figure figure;
    RecordingSink sink;
    // The canvas gets a pointer to the fixture's sink. Tests keep the canvas as a local variable,
    // so it is gone before the sink is.
    kz::CanvasOptions options{.width = 100, .height = 80, .sink = &sink, .surface = kz::Surface::Window};
};

TEST_F(Window, BringsRealInputToTheSinkWithItsObject) {
    if (rerunOnVirtualDisplay())
        return;
    kz::ZEPHCanvas canvas(options);
    canvas.update(figure);
    // The screen counts y from the top and the sink from the bottom: in a window 80 high, 70
    // becomes 79 - 70 = 9. Enter and exit events are still off, so there is a single line.
    EXPECT_THAT(perform("mousemove 20 70", "move 0 20 9 nothing"), testing::SizeIs(1));

    canvas.getClient().setEnterExitEnabled(true);
    EXPECT_THAT(perform("mousemove 20 60", "move 0 20 19 red"), ElementsAre("enter red", "move 0 20 19 red"));
    // The third button of the mouse reaches the sink as button 2.
    EXPECT_THAT(perform("mousemove 80 60 click 3", "up 2 80 19 glass"),
                ElementsAre("exit red", "enter glass", "move 0 80 19 glass", "down 2 80 19 glass",
                            "hit glass 1", "up 2 80 19 glass"));
    // The press right after a click counts as a double click. The button is still down during the
    // move, which therefore carries a 1.
    EXPECT_THAT(perform("click 1 mousedown 1 mousemove 80 10", "move 1 80 69 nothing"),
                ElementsAre("down 1 80 19 glass", "hit glass 1", "up 1 80 19 glass", "double 1 80 19 glass",
                            "hit glass 1", "exit glass", "move 1 80 69 nothing"));
    // Shift and a give key 65, character 65, which is "A", and modifier 1. Shift adds lines of its
    // own, so only the one line is looked for.
    EXPECT_THAT(perform("mouseup 1 keydown shift key a", "release 65"), testing::Contains("press 65 65 1"));

    EXPECT_THAT(perform("keyup shift search --name Figure windowsize 300 200", "size 300 200"),
                testing::Contains("size 300 200"));
    canvas.update(figure);
    // With the new height of 200, y is 199 - 150 = 49.
    EXPECT_THAT(perform("mousemove 120 150", "move 0 120 49 red"),
                ElementsAre("enter red", "move 0 120 49 red"));
    // This point lies outside the window of 300 by 200, so leaving the window must also leave the
    // object.
    EXPECT_THAT(perform("mousemove 500 400", "exit red"), ElementsAre("exit red"));
}

TEST_F(Window, EntersAnObjectAgainWhenThePointerComesBackToIt) {
    if (rerunOnVirtualDisplay())
        return;
    kz::ZEPHCanvas canvas(options);
    canvas.update(figure);
    canvas.getClient().setEnterExitEnabled(true);
    EXPECT_THAT(perform("mousemove 20 60", "move 0 20 19 red"), ElementsAre("enter red", "move 0 20 19 red"));
    EXPECT_THAT(perform("mousemove 500 400", "exit red"), ElementsAre("exit red"));
    // The object must have been forgotten on the way out; otherwise the return would look like no
    // change and "enter red" would be missing.
    EXPECT_THAT(perform("mousemove 20 60", "move 0 20 19 red"), ElementsAre("enter red", "move 0 20 19 red"));
}

TEST_F(Window, ClosesWhenAnotherProgramDestroysIt) {
    if (rerunOnVirtualDisplay())
        return;
    kz::ZEPHCanvas canvas(options);
    canvas.update(figure);
    canvas.finish();
    ASSERT_EQ(test::runCommand("xdotool search --name Figure windowclose").exitCode, 0);

    // Does nothing when run; posting it serves to wake a wait for events that has no time limit.
    struct Nothing : services::system_events::Task {
        void run() override {}
    };
    // Atomic because the watchdog's thread sets it while the test's thread reads it.
    std::atomic<bool> gaveUp = false;
    const std::jthread watchdog([&](std::stop_token stop) {
        std::mutex mutex;
        std::unique_lock lock(mutex);
        if (std::condition_variable_any().wait_for(lock, stop, std::chrono::seconds(20),
                                                   [] { return false; }))
            return;
        // Set before the task is posted, so the loop finds it set when the task wakes it.
        gaveUp = true;
        services::system_events::post(std::make_unique<Nothing>());
    });
    while (canvas.isValid() && !gaveUp)
        svWS_ProcessPendingEvents(svWS_NO_LIMIT, svWS_NO_LIMIT, true);
    EXPECT_FALSE(gaveUp) << "the wait did not end";
    EXPECT_FALSE(canvas.isValid());
}

TEST_F(Window, DrawsWhatAnOffscreenCanvasDrawsAndSleepsWhenIdle) {
    if (rerunOnVirtualDisplay())
        return;
    options.samples = 4;
    kz::ZEPHCanvas canvas(options);
    // Takes the same size and number of samples as the window, as otherwise the edges would
    // differ.
    kz::ZEPHCanvas offscreen({.width = options.width, .height = options.height, .samples = 4});
    canvas.update(figure);
    offscreen.update(figure);
    EXPECT_TRUE(test::picturesAgree(canvas.capture({.scale = 2}), offscreen.capture({.scale = 2})));
    // After a new context, a frame must come out the same without another update from the figure.
    canvas.restart(kz::ZEPHCanvas::Restart::NewContext);
    canvas.drawFrame();
    EXPECT_TRUE(test::picturesAgree(canvas.capture(), offscreen.capture()));

    canvas.finish();
    const auto countSleeps = [] {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        // Counts how often the thread gave up the processor of its own accord, which it does when
        // it waits.
        return usage.ru_nvcsw;
    };
    const long before = countSleeps();
    svWS_ProcessPendingEvents(200, svWS_NO_LIMIT, true);
    // In 200 ms, a loop that never sleeps would count 0 and one that wakes every 10 ms about 20;
    // both fall outside the limits.
    EXPECT_THAT(countSleeps() - before, testing::AllOf(testing::Gt(0), testing::Lt(10)));
}

TEST_F(Window, IsRefusedWithoutADisplay) {
    if (test::rerunWith({{"DISPLAY", ""}}))
        return;
    // An empty DISPLAY names no screen, so the constructor has to throw and not give a canvas
    // without a window.
    EXPECT_THROW(kz::ZEPHCanvas{options}, kz::MsgException);
}

} // namespace
