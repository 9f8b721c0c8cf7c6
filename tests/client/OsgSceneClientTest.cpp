// The client against a server that only takes notes, on one thread.

#include "client/OsgSceneClient.h"

#include "client/ClientExceptions.h"
#include "client/PeerRegistry.h"
#include "graphics/Scene.h"
#include "kzcore/CoreEvents.h"
#include "kzcore/NullSceneServer.h"
#include "protocol/Commands.h"
#include "protocol/Events.h"
#include "support/Listeners.h"
#include "support/Process.h"
#include "support/Reports.h"

#include <osg/Group>

namespace {

using namespace kz::openscenegraph;
using namespace graphics::scene;
using namespace testing;
using ombix::COSInterfacePtr;
using Texts = std::vector<std::string>;

// Start of the identifiers under which the client's own failures are reported; the tests append
// the last part, such as NoAnswer.
const std::string canvasError = "KORVAX:kzcore:Canvas:";

// Plays the server by writing down the text of each command. It answers nothing by itself: a test
// that needs an answer sets onCommand, which posts the answering event back to the client.
struct Server : kz::test::NullSceneServer {
    int addClient(kz::SceneClientBackEnd&) override { return 3; }
    void removeClient(int) override { ++numDepartures; }
    void sendCommand(int, std::unique_ptr<kz::Command>&& command, bool) override {
        // The text is taken before the handler runs, because a handler may move the command out of
        // the reference it gets, and there would then be nothing left to serialize.
        std::ostringstream text;
        command->serialize(text);
        received.push_back(text.str());
        if (onCommand)
            onCommand(command);
    }

    // Empties the record as it hands it over, so a check sees only what was sent since the
    // previous take.
    Texts take() { return std::exchange(received, {}); }

    Texts received;
    std::function<void(std::unique_ptr<kz::Command>&)> onCommand;
    int numDepartures = 0;
};

struct Sink : kz::EventSink {
    MOCK_METHOD(void, buttonDown, (const UI_EventRecord&), (override));
    MOCK_METHOD(void, sceneNodeHit, (const COSInterfacePtr&, const Point3d&, const UI_EventRecord&),
                (override));
    MOCK_METHOD(void, sceneNodeEnter, (const COSInterfacePtr&), (override));
    MOCK_METHOD(void, sceneNodeExit, (const COSInterfacePtr&), (override));
};

struct Listener : kz::RenderStatisticsListener, kz::RenderExceptionListener, kz::WebOutputListener {
    MOCK_METHOD(void, onStatistics, (const kz::RenderStatistics&), (override));
    MOCK_METHOD(void, onSceneNodeException, (const kz::SceneNodeException&), (override));
    MOCK_METHOD(void, onOtherException, (const kz::MsgException&), (override));
    MOCK_METHOD(void, onEnableWebOutput, (int), (override));
};

// The object on whose behalf the client waits. Clearing alive in the middle of a wait makes the
// client give that wait up.
struct Waiting : kz::WaitingObjectReference {
    bool isValid() const override { return alive; }
    bool alive = true;
};

class Client : public Test {
protected:
    // Only queues the event. Nothing reaches a listener until the client processes its events,
    // either in deliver or while it waits for an answer.
    template <class Event, class... Fields>
    void post(Fields... fields) {
        client.postEvent(std::make_unique<Event>(std::move(fields)...));
    }

    template <class Event, class... Fields>
    void deliver(Fields... fields) {
        post<Event>(std::move(fields)...);
        client.processPendingEvents();
    }

    /// Has the server answer viewport queries itself, and leave hit tests to the handler.
    void serveHitTests(std::function<void(Cookie token, std::unique_ptr<kz::Command>&)> handler) {
        // The handler is captured by value because the server keeps it after this call returns.
        // The client calls sendCommand on this same thread, so an answer posted here is already
        // queued when the client starts to wait for it.
        server.onCommand = [this, handler](std::unique_ptr<kz::Command>& command) {
            // Counts down before comparing: with 1 the first query is answered valid, with 2 the
            // first is answered invalid and the second valid. Later queries stay valid, since the
            // count only falls further.
            if (const auto* query = dynamic_cast<IsViewportValidCommand*>(command.get()))
                post<IsValidEvent>(--queriesUntilViewport <= 0, std::get<0>(query->fields()));
            else if (const auto* request = dynamic_cast<PerformHittestCommand*>(command.get()))
                handler(lastToken = std::get<1>(request->fields()), command);
        };
    }

    SceneNode* hitTest(Point3d* point = nullptr) { return client.performHittest({}, waiting, point); }

    // Returns what the calls write to the client channel. The recorder registers itself with the
    // client when constructed. Switching this channel sends no command, which is why rows of the
    // table below can expect an empty command list.
    Texts logOf(const std::function<void()>& calls) {
        test::LogRecorder recorder(client);
        client.enableDebugLog("client", "on");
        calls();
        client.enableDebugLog("client", "off");
        return recorder.take("client");
    }

    // Sink and server stand before the client because it is constructed from them; members are
    // destroyed in reverse order, so both still exist while the client goes away.
    Server server;
    // Strict, so an event that reaches the sink without an expectation fails the test. Tests that
    // never mention the sink thereby check that it stays quiet.
    StrictMock<Sink> sink;
    OsgSceneClient client{sink, server};
    Waiting waiting;
    // Which viewport query is the first to be answered as valid; used by serveHitTests.
    int queriesUntilViewport = 1;
    Cookie lastToken;
};

// Runs a table of requests, each with the log lines and the serialized commands it must produce. A
// command is written as its number followed by its fields, one to a line.
TEST_F(Client, EachRequestWritesItsLineAndSendsItsCommand) {
    using gui_objects::scene_server::RenderingHints, gui_objects::scene_server::RenderMode;
    using Orvanta::System::Level;
    const Cookie a(255), b(2), none;
    // Cookies are logged in hexadecimal but sent in decimal: 255 shows as ff and travels as 255,
    // while a null one shows as INVALID and travels as 0. The font's new cookie is 300000001 in
    // hexadecimal, which is 3 * 2^32 + 1 = 12884901889, with the 3 that Server::addClient returned
    // in its upper half. Its text goes out as length and character code, so H becomes 1 72.
    const std::tuple<std::function<void()>, Texts, Texts> requests[] = {
        {[&] { client.insertChild(a, none, 10); }, {"insertChild(ff, INVALID, 10)"}, {"5\n255\n0\n10\n"}},
        {[&] { client.replaceChild(a, b, none); }, {"replaceChild(ff, 2, INVALID)"}, {"6\n255\n2\n0\n"}},
        {[&] { client.reparentChildren(a, b); }, {"reparentChildren(ff, 2)"}, {"7\n255\n2\n"}},
        {[&] { client.removeChild(a, b); }, {"removeChild(ff, 2)"}, {"8\n255\n2\n"}},
        {[&] { client.destroyNodePeer(a); }, {"destroyNodePeer(ff)"}, {"24\n255\n"}},
        {[&] { client.insertCamera(a, 3, true); }, {"insertCamera(ff, 3, 1)"}, {"25\n255\n3\n1\n"}},
        {[&] { client.replaceCamera(a, b, false); }, {"replaceCamera(ff, 2, 0)"}, {"26\n255\n2\n0\n"}},
        {[&] {
             // A list travels with its length first: two cookies, then 2 and 255 in the order
             // given. This request writes no log line.
             client.reorderCameras({b, a});
         },
         {},
         {"27\n2\n2\n255\n"}},
        {[&] { client.createAndRegisterFont(u"H", FontWeightType::Bold, FontAngleType::Normal, 9); },
         {"createCookie 300000001", "createAndRegisterFont -> 300000001"},
         {"13\n12884901889\n1 72\n1\n0\n9\n"}},
        {[&] { client.setFont(a, b); }, {"setFont(ff, 2)"}, {"14\n255\n2\n"}},
        {[&] { client.releaseFont(b); }, {"releaseFont(2)"}, {"15\n2\n"}},
        {[&] { client.writeToFile("a.osg", "x"); }, {"writeToFile(a.osg, x)"}, {"9\na.osg\nx\n"}},
        {[&] { client.print(a), client.printToFile("a", 1, 1); }, {"print(ff)", "printToFile"}, {}},
        {[&] { client.tick(), client.tock(); }, {"tick", "tock"}, {"18\n0\n", "19\n0\n"}},
        {[&] { client.setRenderMode(RenderMode::OpenGL); }, {"setRenderMode(1)"}, {"20\n1\n"}},
        {[&] { client.setRenderingHint(RenderingHints{1}, false); },
         {"setRenderingHint(1, 0)"},
         {"21\n1\n0\n"}},
        {[&] { client.setWarningLevel(Level::Error); }, {"setWarningLevel(ERROR)"}, {"22\n127\n"}},
        {[&] { client.setWarningLevel(Level::Value{100}); }, {"setWarningLevel(CUSTOM)"}, {"22\n0\n"}},
        {[&] {
             client.setRGBAColor({'r', 'g', 'b', 'a'});
         },
         {"setRGBAColor(r,g,b,a)"},
         {"23\nr\ng\nb\na\n"}},
        {[&] { client.causeExpose(); }, {"causeExpose"}, {"28\n0\n"}},
        {[&] { client.setEnterExitEnabled(true); }, {"setEnterExitEnabled(1)"}, {"29\n1\n"}},
        {[&] {
             // Stays on the client's side: it logs the new bounds but sends no command.
             client.setDrawableRect({1, 2, 3, 4});
         },
         {"setDrawableRect", "setWindowBounds(1,2,3,4)"},
         {}},
        {[&] { client.enableDebugLog("server", "on"); }, {}, {"31\nserver\n1\n\n"}},
        {[&] { client.enableDebugLog("server", "off"); }, {}, {"31\nserver\n0\n\n"}},
        {[&] { client.enableDebugLog("server", "a.log"); }, {}, {"31\nserver\n1\na.log\n"}},
    };
    // The rows share one client, so their order matters: the font row expects the first cookie
    // this client creates, and a row before it that made one would shift the number.
    for (const auto& [request, lines, commands] : requests) {
        EXPECT_EQ(logOf(request), lines);
        EXPECT_EQ(server.take(), commands);
    }
}

TEST_F(Client, ItsChannelCanGoToAFile) {
    const test::TemporaryFolder folder;
    // A value other than "on" or "off" is taken as the path of a file to write to.
    client.enableDebugLog("client", folder / "client.log");
    client.tick();
    client.enableDebugLog("client", "off");
    // Logged after the channel was turned off, so it must not turn up in the file.
    client.tock();
    EXPECT_THAT(test::readFile(folder / "client.log"), AllOf(StartsWith("tick\n"), Not(HasSubstr("tock"))));
}

TEST_F(Client, LearnsTheSizeAndResolutionFromEvents) {
    // The size the client assumes before the server has told it one.
    EXPECT_EQ(client.getDrawableRect(), Rectangle2i(0, 0, 560, 420));
    const int defaultResolution = client.getScreenResolution();
    EXPECT_GT(defaultResolution, 0);

    deliver<ResizeEvent>(Rectangle2i(1, 2, 3, 4));
    deliver<ScreenSizeEvent>(800, 600, 200);
    EXPECT_EQ(client.getDrawableRect(), Rectangle2i(1, 2, 3, 4));
    EXPECT_EQ(client.getScreenResolution(), 200);
    // Zero does not become the resolution but brings back the default, dropping the 200 learnt
    // from the event.
    client.setScreenResolution(0);
    EXPECT_EQ(client.getScreenResolution(), defaultResolution);
}

TEST_F(Client, CreatesPeersThroughTheFirstHelperOfTheirName) {
    using Leaves = CreatePeerHelper<Point, LeafPeer>;
    using Groups = CreatePeerHelper<Group, GroupPeer>;
    // Yields no peer for an invisible point, which lets the end of the test try a helper that
    // fails.
    const auto createLeaf = [](Point& point, const PeerRequest& request) -> LeafPeer {
        EXPECT_EQ(request.sceneNodeId, Cookie(77));
        return point.getVisible() ? new osg::Node : nullptr;
    };
    const auto createNothing = [](Point&, const PeerRequest&) { return LeafPeer(); };
    const auto createGroup = [](Group&, const PeerRequest&) {
        return GroupPeer{new osg::Group, new osg::Group};
    };
    // The helpers go into a shared registry and may outlive this test, which is harmless because
    // the lambdas capture nothing.
    CreatePeerHelperRegistry& registry = CreatePeerHelperRegistry::getInstance();
    registry.registerHelper("leaf", std::make_unique<Leaves>(createLeaf, "createLeaf"));
    // A second helper under a taken name must not replace the first. If it did, the leaf below
    // would get no peer.
    registry.registerHelper("leaf", std::make_unique<Leaves>(createNothing, "createNothing"));
    registry.registerHelper("group", std::make_unique<Groups>(createGroup, "createGroup"));
    Point point;
    Group group;
    kz::UpdateState state;
    // Has to be set before createPeer, since createLeaf checks that the request carries this id.
    point.setSceneNodeID(Cookie(77));

    const std::string leafPeer = std::to_string(client.createPeer("leaf", &point, state).getValue());
    const std::string groupPeer = std::to_string(client.createPeer("group", &group, state).getValue());
    EXPECT_THAT(server.take(), ElementsAre(StartsWith("3\n" + leafPeer + "\nNode"),
                                           StartsWith("4\n" + groupPeer + "\nGroup")));

    // Four ways to get no peer: a name that differs in case, an object of the wrong type, no
    // object, and a helper that returns null. Each gives a null cookie and sends no command.
    EXPECT_TRUE(client.createPeer("Leaf", &point, state).isNull());
    EXPECT_TRUE(client.createPeer("leaf", &group, state).isNull());
    EXPECT_TRUE(client.createPeer("leaf", nullptr, state).isNull());
    point.setVisible(false);
    EXPECT_TRUE(client.createPeer("leaf", &point, state).isNull());
    EXPECT_THAT(server.take(), IsEmpty());
}

TEST_F(Client, TurnsSceneNodeIdsIntoTheirOwners) {
    Point owner;
    // Is destroyed while still registered, so its id later leads to an owner that is gone.
    auto doomed = std::make_unique<Point>();
    const Cookie id = client.registerPeerOwner(&owner), dead = client.registerPeerOwner(doomed.get());
    // Registering the same owner again gives a separate id; withdrawing this one must leave the
    // first id working.
    const Cookie withdrawn = client.registerPeerOwner(&owner);
    doomed.reset();
    client.unregisterPeerOwner(withdrawn);
    EXPECT_THROW(client.unregisterPeerOwner(withdrawn), kz::InvalidStateException);
    EXPECT_THROW(client.unregisterPeerOwner(Cookie()), kz::InvalidStateException);

    const COSInterfacePtr& reference = owner.getCOSReference();
    const Point3d point{1, 2, 3};
    EXPECT_CALL(sink, sceneNodeEnter(reference));
    EXPECT_CALL(sink, sceneNodeExit(reference));
    EXPECT_CALL(sink, sceneNodeHit(reference, point, _));
    // A hit is passed on even if its id leads nowhere, with a null reference: once each for the
    // dead, the withdrawn and the null id. Enter and exit events for those ids are dropped, which
    // the strict sink verifies.
    EXPECT_CALL(sink, sceneNodeHit(IsNull(), point, _)).Times(3);
    for (const Cookie cookie : {id, dead, withdrawn, Cookie()}) {
        deliver<SceneNodeEnterEvent>(cookie);
        deliver<SceneNodeHitEvent>(cookie, point, UI_EventRecord());
        deliver<SceneNodeExitEvent>(cookie);
    }

    // A click names its object only when it hit exactly one.
    UI_EventRecord click(UI_EventRecord::ButtonDown);
    gui_objects::HitTestResult hits;
    // The hits add up over the passes. The first click carries one hit and names the object; the
    // second carries two and names none.
    for (const COSInterfacePtr& object : {reference, COSInterfacePtr()}) {
        hits.addHit(id, point);
        click.setHitTestResult(hits);
        EXPECT_CALL(sink, buttonDown(Property(&UI_EventRecord::getHitTestObject, object)));
        deliver<UIEvent>(click);
    }
}

// The server is told only when the first listener arrives and when the last one leaves. Adding a
// listener twice or removing an absent one throws and does not disturb the count.
TEST_F(Client, HasStatisticsCollectedWhileSomeoneListens) {
    Listener first, second;
    client.addRenderStatisticsListener(&first);
    client.addRenderStatisticsListener(&second);
    EXPECT_THROW(client.addRenderStatisticsListener(&first), StatisticsListenerException);
    client.removeRenderStatisticsListener(&first);
    EXPECT_THROW(client.removeRenderStatisticsListener(&first), StatisticsListenerException);
    // Two additions and one removal so far, yet a single command, because one listener is still
    // there.
    EXPECT_THAT(server.take(), ElementsAre("30\n1\n"));
    client.removeRenderStatisticsListener(&second);
    EXPECT_THAT(server.take(), ElementsAre("30\n0\n"));
}

TEST_F(Client, AListenerMayChangeTheListenersWhileItIsNotified) {
    StrictMock<Listener> listeners[3];
    client.addRenderStatisticsListener(&listeners[0]);
    client.addRenderStatisticsListener(&listeners[1]);
    // During the first frame this listener adds the third and removes itself and the second. The
    // strict mocks demand that neither the removed second nor the newly added third hears of that
    // frame.
    EXPECT_CALL(listeners[0], onStatistics).WillOnce([&] {
        client.addRenderStatisticsListener(&listeners[2]);
        client.removeRenderStatisticsListener(&listeners[0]);
        client.removeRenderStatisticsListener(&listeners[1]);
    });
    deliver<RenderStatisticsEvent>(kz::RenderStatistics{.frame = 1});

    EXPECT_CALL(listeners[2], onStatistics(kz::RenderStatistics{.frame = 2}));
    deliver<RenderStatisticsEvent>(kz::RenderStatistics{.frame = 2});
}

TEST_F(Client, TellsItsListenersOfFailuresLogsAndWebOutput) {
    StrictMock<Listener> listener, stranger;
    Point owner;
    client.addRenderExceptionListener(&listener);
    // Unlike a statistics listener, this one may be added twice; it is still told only once of
    // each failure.
    client.addRenderExceptionListener(&listener);
    EXPECT_THROW(client.removeRenderExceptionListener(&stranger), StatisticsListenerException);
    EXPECT_CALL(listener,
                onSceneNodeException(Property(&kz::SceneNodeException::getObject, owner.getCOSReference())));
    EXPECT_CALL(listener,
                onOtherException(Property(&kz::MsgException::GetID, canvasError + "RenderingException")));
    // The registered id leads to an owner, so its failure arrives as a scene node exception.
    // Nobody owns cookie 5, so that failure arrives through onOtherException. Both are reported
    // besides.
    for (const Cookie id : {client.registerPeerOwner(&owner), Cookie(5)})
        deliver<kz::ExceptionEvent>(kz::RenderingException("id", "text", id));
    EXPECT_THAT(test::takeReportIds(), ElementsAre("id", "id"));

    test::LogRecorder recorder(client);
    // The recorder already registered itself in its constructor, so this is a second registration.
    EXPECT_THROW(client.addDebugLogListener(&recorder), DebugLogListenerException);
    EXPECT_THROW(client.removeDebugLogListener(nullptr), DebugLogListenerException);
    deliver<DebugLogEvent>("drawing", Texts{"one", "two"});
    EXPECT_THAT(recorder.take("drawing"), ElementsAre("one", "two"));

    EXPECT_CALL(listener, onEnableWebOutput(1));
    client.addEnableWebOutputListener(&listener);
    // Removing a web output listener that was never added passes quietly, where the other kinds of
    // listener throw.
    client.removeEnableWebOutputListener(&stranger);
    deliver<kz::EnableWebOutputEvent>(1);
    client.removeEnableWebOutputListener(&listener);
    deliver<kz::EnableWebOutputEvent>(0);
}

TEST_F(Client, AsksForTheViewportOnlyUntilItIsValid) {
    Point owner;
    const Cookie id = client.registerPeerOwner(&owner);
    // The first hit test has to ask twice before the viewport is valid. The second goes straight
    // to its request, which gives 10, 10, 16, 16.
    queriesUntilViewport = 2;
    serveHitTests([&](Cookie token, auto&) { post<HittestCompleteEvent>(token, id, Point3d{1, 2, 3}); });

    Point3d point;
    EXPECT_EQ(hitTest(&point), &owner);
    EXPECT_EQ(point, (Point3d{1, 2, 3}));
    // The point is optional; here none is asked for.
    EXPECT_EQ(hitTest(), &owner);
    EXPECT_THAT(server.take(),
                ElementsAre(StartsWith("10\n"), StartsWith("10\n"), StartsWith("16\n"), StartsWith("16\n")));
}

TEST_F(Client, GivesUpOnAViewportThatNeverComesWithoutSpinning) {
    queriesUntilViewport = INT_MAX;
    // The handler may be empty because no hit test is ever sent while the viewport stays invalid.
    serveHitTests({});
    EXPECT_FALSE(client.getCData(false, waiting));
    EXPECT_THAT(
        test::takeReports(),
        ElementsAre(AllOf(Field(&services::Report::severity, services::Severity::Warning),
                          Field(&services::Report::identifier, canvasError + "SceneClientException"))));
    // The bound shows that the client pauses between its queries instead of asking as fast as it
    // can.
    EXPECT_THAT(server.take(), AllOf(Each(StartsWith("10\n")), SizeIs(Lt(1000))));
}

TEST_F(Client, HoldsInputBackWhileItWaitsForAnAnswer) {
    serveHitTests([&](Cookie token, auto&) {
        // Queued ahead of the answer, so the wait meets the click first and has to pass over it.
        // No expectation is set yet, so the strict sink would fail if the click were delivered
        // now.
        post<UIEvent>(UI_EventRecord(UI_EventRecord::ButtonDown));
        post<HittestCompleteEvent>(token, Cookie(), Point3d());
    });
    EXPECT_FALSE(hitTest());
    EXPECT_CALL(sink, buttonDown);
    client.processPendingEvents();
}

TEST_F(Client, AWaitEndsWhenItsCommandGoesUnanswered) {
    // Without a handler even the viewport query goes unanswered, so the wait ends there and no hit
    // test is sent.
    EXPECT_FALSE(hitTest());
    EXPECT_THAT(server.take(), ElementsAre(StartsWith("10\n")));
    // Now the viewport is valid but the hit test itself gets no answer.
    serveHitTests([](Cookie, auto&) {});
    EXPECT_FALSE(hitTest());
    EXPECT_THAT(test::takeReportIds(), ElementsAre(canvasError + "NoAnswer", canvasError + "NoAnswer"));
    // The token counts as returned although no answer came, so nothing is left waiting on it.
    EXPECT_TRUE(client.hasACTReturned(lastToken));
}

TEST_F(Client, AWaitEndsWhenItsObjectDiesAndTheLateAnswerIsDropped) {
    Listener killer;
    // The wait does deliver this event, unlike user input, and so the object dies while the client
    // is waiting for it.
    EXPECT_CALL(killer, onEnableWebOutput).WillOnce(Assign(&waiting.alive, false));
    client.addEnableWebOutputListener(&killer);
    std::unique_ptr<kz::Command> running;
    serveHitTests([&](Cookie, auto& command) {
        // Holds on to the command as if the server were still working on it. A command that is let
        // go without an answer would end the wait with NoAnswer instead.
        running = std::move(command);
        post<kz::EnableWebOutputEvent>(0);
    });

    EXPECT_FALSE(hitTest());
    EXPECT_THAT(test::takeReportIds(), ElementsAre(canvasError + "WaitingObjectReferenceInvalid"));
    // The answer arrives after the wait was given up, when nobody will collect it any more; no
    // array may stay alive because of it.
    deliver<HittestCompleteEvent>(lastToken, Cookie(), Point3d());
    EXPECT_TRUE(client.hasACTReturned(lastToken));
    EXPECT_EQ(vyCountArrays().live, 0);
}

TEST_F(Client, AfterDisconnectingNothingTravels) {
    // Still queued when the client disconnects, and must not reach the sink afterwards.
    post<UIEvent>(UI_EventRecord(UI_EventRecord::ButtonDown));
    client.disconnect();
    // Disconnecting again is harmless: the server is told of one departure only.
    client.disconnect();
    client.tick();
    EXPECT_FALSE(hitTest());

    EXPECT_THAT(test::takeReportIds(), ElementsAre(canvasError + "NoAnswer"));
    EXPECT_THAT(server.take(), IsEmpty());
    EXPECT_EQ(server.numDepartures, 1);
}

} // namespace
