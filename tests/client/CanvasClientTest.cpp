// The loaded module's client against a real canvas, with its rendering thread.

#include "gui_objects/Draw2D.h"
#include "kzcore/Renderer.h"
#include "protocol/Commands.h"
#include "support/FigureTest.h"

#include <future>

namespace {

using namespace kz::openscenegraph;
using namespace graphics::scene;
using namespace testing;
using gui_objects::scene_server::SceneServerProxy;

const std::string noAnswer = "KORVAX:kzcore:Canvas:NoAnswer";

struct Sink : kz::EventSink {
    MOCK_METHOD(void, buttonDown, (const UI_EventRecord&), (override));
    MOCK_METHOD(void, buttonMotion, (const UI_EventRecord&), (override));
    MOCK_METHOD(void, buttonUp, (const UI_EventRecord&), (override));
    MOCK_METHOD(void, keyDown, (const UI_EventRecord&), (override));
    MOCK_METHOD(void, keyUp, (const UI_EventRecord&), (override));
};

// Used as a StrictMock, so a listener without expectations fails its test as soon as anything is
// reported to it.
struct Listener : kz::RenderStatisticsListener, kz::RenderExceptionListener {
    MOCK_METHOD(void, onStatistics, (const kz::RenderStatistics&), (override));
    MOCK_METHOD(void, onSceneNodeException, (const kz::SceneNodeException&), (override));
    MOCK_METHOD(void, onOtherException, (const kz::MsgException&), (override));
};

/// Keeps the rendering thread busy until it is released, so that the commands behind it stay in flight.
class Roadblock {
public:
    explicit Roadblock(kz::SceneClient& client) {
        // The command takes the future with it, so it doesn't refer back to this object, which may
        // go first.
        client.sendCommandToServer(std::make_unique<Wait>(released_.get_future()));
    }
    // May be called once only, since a promise throws when it is set a second time.
    void release() { released_.set_value(); }

private:
    struct Wait : kz::Command {
        explicit Wait(std::future<void> future) : released(std::move(future)) {}
        // Runs on the rendering thread and holds up the commands queued after it.
        void execute(kz::CommandExecutionContext*) override { released.wait(); }
        void serialize(std::ostream&) const override {}
        std::future<void> released;
    };
    // If a test leaves without a release, the promise's destructor makes the future ready, so the
    // rendering thread isn't stuck for good.
    std::promise<void> released_;
};

// Once the token is back, the answers to commands sent earlier have arrived as well. There is no
// time limit: without an answer this loops on.
void waitForAcknowledgement(kz::SceneClient& client) {
    for (const Cookie token = client.sendACT(); !client.hasACTReturned(token);)
        client.processPendingEvents(svWS_NO_LIMIT, 1, true);
}

class CanvasClient : public test::FigureTest {
protected:
    std::unique_ptr<kz::SceneClient> connect() { return kz::createSceneClient(canvas().getServer(), sink); }

    // Makes a further peer for a node that the figure also holds. The cookie counts only for the
    // client it was made through. The state passes through enter before doCreate gets it.
    Cookie createPeer(kz::SceneClient& through, SceneNode& node) {
        kz::UpdateState state{.viewport = {1, 1, 101, 101}, .camera = &camera};
        node.enter(state);
        return node.doCreate(through, state);
    }

    // Both faces cover the whole 100 by 100 picture, so the middle pixel tells which one is on
    // top, or shows the background.
    Color4b centre() { return canvas().capture().at(50, 50); }

    // Lives in the fixture, so it is still there when a client that a test has connected goes
    // away.
    StrictMock<Sink> sink;
    Camera& camera = addPixelCamera();
    Quadrilateral& red = test::addRectangle(camera, {0, 0, 100, 100}, test::red);
    // Added after the red face in the same place, so the figure's own picture is blue.
    Quadrilateral& blue = test::addRectangle(camera, {0, 0, 100, 100}, test::blue);
};

TEST_F(CanvasClient, TreeEditsShowInTheNextFrame) {
    // With a white background, a camera without children can be told from either face.
    client().setRGBAColor(test::white);
    // Two peers of the same camera node, so that one can take the other's place.
    const Cookie first = createPeer(client(), camera), second = createPeer(client(), camera);
    const Cookie redPeer = createPeer(client(), red), bluePeer = createPeer(client(), blue);

    client().insertCamera(first, 0, false);
    client().insertChild(first, redPeer, 0);
    EXPECT_EQ(centre(), test::red);

    client().replaceChild(first, redPeer, bluePeer);
    // The red peer is destroyed only after the blue one has replaced it.
    client().destroyNodePeer(redPeer);
    EXPECT_EQ(centre(), test::blue);

    // The second camera has no children yet, so the picture turns white until the blue face is
    // moved over to it.
    client().replaceCamera(first, second, false);
    EXPECT_EQ(centre(), test::white);
    client().reparentChildren(first, second);
    EXPECT_EQ(centre(), test::blue);

    client().removeChild(second, bluePeer);
    EXPECT_EQ(centre(), test::white);
}

TEST_F(CanvasClient, AnAcknowledgementReturnsAfterTheCommandsBeforeIt) {
    // Sent first, so the timer commands and the token stay behind it and the token can't be back
    // at the first look.
    Roadblock roadblock(client());
    client().tick();
    client().tock();
    const Cookie token = client().sendACT();
    client().processPendingEvents();
    EXPECT_FALSE(client().hasACTReturned(token));

    // The capture has to begin before the release, because from then on the timer's line may be
    // printed at any moment.
    internal::CaptureStdout();
    roadblock.release();
    while (!client().hasACTReturned(token))
        client().processPendingEvents(svWS_NO_LIMIT, 1, true);
    EXPECT_THAT(internal::GetCapturedStdout(), MatchesRegex("timer 0 [0-9][0-9.e-]*\n"));
}

TEST_F(CanvasClient, ACommandThatThrowsIsReportedAndTheNextFrameIsDrawn) {
    StrictMock<Listener> listener;
    client().addRenderExceptionListener(&listener);
    // One call for each of the two commands that fail: the first throws bad_alloc, the second
    // names a cookie that was not handed out.
    EXPECT_CALL(listener, onOtherException).Times(2);

    client().sendCommandToServer(std::make_unique<TestCmdThrowsBadAllocCommand>(0));
    client().destroyNodePeer(Cookie(12345));
    EXPECT_EQ(draw().at(50, 50), test::blue);
    EXPECT_THAT(test::takeReports(), ElementsAre(Field(&services::Report::identifier, "KORVAX::NoMem"),
                                                 Field(&services::Report::text, "Cookie not found")));
    // The listener is a local and dies before the client does, so it has to be taken off.
    client().removeRenderExceptionListener(&listener);
}

TEST_F(CanvasClient, StatisticsArriveWhileSomeoneListens) {
    StrictMock<Listener> listener;
    // Frames drawn before the listener is added must be done with, or their statistics could add
    // to the single call that is expected.
    draw();
    canvas().finish();
    client().addRenderStatisticsListener(&listener);
    // The two visible nodes are the red and the blue face. Exactly one call is allowed, so the
    // frame after the removal must stay silent.
    EXPECT_CALL(listener, onStatistics(Field(&kz::RenderStatistics::numVisible, 2)));
    canvas().drawFrame();
    client().removeRenderStatisticsListener(&listener);
    canvas().drawFrame();
}

TEST_F(CanvasClient, InputReachesTheSinkInOrderWithMotionsMergedAndNoKeyLost) {
    options.sink = &sink;
    const auto isKey = [](int key) { return Property(&UI_EventRecord::getKey, key); };
    const InSequence inOrder;
    EXPECT_CALL(sink, buttonDown);
    // Ten motions are posted with h from 0 to 9, and only the last of them is to arrive.
    EXPECT_CALL(sink, buttonMotion(Property(&UI_EventRecord::getScreenPoint, qopoint{.v = 5, .h = 9})));
    EXPECT_CALL(sink, buttonUp);
    EXPECT_CALL(sink, keyDown(isKey('H')));
    EXPECT_CALL(sink, keyDown(isKey('I')));
    EXPECT_CALL(sink, keyUp);

    // All events are posted in one go from the rendering thread, so the motions can pile up and be
    // merged.
    canvas().runOnRenderingThread([](SceneServerProxy& proxy) {
        UI_EventRecord record(UI_EventRecord::ButtonDown);
        proxy.postUIEvent(record);
        for (int x = 0; x < 10; ++x) {
            record.initializeButtonMotion(1, x, 5, 0, 0, 0);
            proxy.postUIEvent(record);
        }
        proxy.postUIEvent(UI_EventRecord(UI_EventRecord::ButtonUp));
        // Two key presses in a row look as alike as two motions, yet both must come through, or
        // typed text would lose letters.
        for (const char key : {'H', 'I'}) {
            record.initializeKeyDown(key, key, 0);
            proxy.postUIEvent(record);
        }
        proxy.postUIEvent(UI_EventRecord(UI_EventRecord::KeyUp));
    });
}

TEST_F(CanvasClient, TwoClientsShareAServerButNotTheirPeersOrAnswers) {
    const std::unique_ptr<kz::SceneClient> guest = connect();
    StrictMock<Listener> hostListener, guestListener;
    client().addRenderExceptionListener(&hostListener);
    guest->addRenderExceptionListener(&guestListener);
    // The first peer belongs to the guest and the second to the host's client, though both clients
    // use one server.
    const Cookie view = createPeer(*guest, camera), foreign = createPeer(client(), blue);

    guest->insertCamera(view, 0, false);
    guest->insertChild(view, createPeer(*guest, red), 0);
    // The guest doesn't know this cookie, so the command fails. Only the guest's listener may hear
    // of it; the other has no expectations and would fail the test.
    guest->insertChild(view, foreign, 1);
    EXPECT_CALL(guestListener, onOtherException);
    waitForAcknowledgement(*guest);
    // Waits for the host's client too, so that a message sent to it by mistake would have come in
    // by now.
    waitForAcknowledgement(client());

    // The foreign blue face wasn't inserted, so the guest's camera shows red on top of the figure.
    EXPECT_EQ(centre(), test::red);
    EXPECT_THAT(test::takeReports(), SizeIs(1));
    client().removeRenderExceptionListener(&hostListener);
}

TEST_F(CanvasClient, AClientMayLeaveWithCommandsAndEventsInFlight) {
    // When blocked, the guest is gone before any of its commands has run. Otherwise it leaves
    // while the rendering thread is working through them.
    for (const bool blocked : {true, false}) {
        std::unique_ptr<kz::SceneClient> guest = connect();
        Roadblock roadblock(client());
        if (!blocked)
            roadblock.release();
        // Each round leaves a new peer, an acknowledgement and a failing command, so both answers
        // and exceptions are under way when the client is destroyed.
        for (int i = 0; i < 100; ++i) {
            createPeer(*guest, red);
            guest->sendACT();
            guest->destroyNodePeer(Cookie(12345));
        }
        guest.reset();
        if (blocked)
            roadblock.release();
        EXPECT_EQ(draw().at(50, 50), test::blue);
    }
}

TEST_F(CanvasClient, AWaitEndsWhenItsCommandThrowsOrItsCanvasIsClosed) {
    struct BrokenWriter : kz::ImageWriter {
        int getWidth() const override { return 10; }
        int getHeight() const override { return 10; }
        // Throws while the caller waits for the picture. The wait has to end with false and a
        // report, not go on for ever.
        std::unique_ptr<gui_objects::Draw2D> createSurface() override { throw std::bad_alloc(); }
    };
    // Claims to be valid whatever happens, so after the close only the missing answer can end the
    // wait. The closed canvas, passed as the reference in the next call, is itself invalid, which
    // gives the other report.
    struct Immortal : kz::WaitingObjectReference {
        bool isValid() const override { return true; }
    };

    EXPECT_FALSE(client().printToImageWriter(std::make_unique<BrokenWriter>(), canvas()));
    EXPECT_THAT(test::takeReports(), Not(IsEmpty()));

    canvas().close();
    EXPECT_FALSE(client().getCData(false, Immortal()));
    EXPECT_FALSE(client().getCData(false, canvas()));
    EXPECT_THAT(test::takeReportIds(),
                ElementsAre(noAnswer, "KORVAX:kzcore:Canvas:WaitingObjectReferenceInvalid"));
}

} // namespace
