/*
 * Tests the proxy that stands between a canvas and the scene server, with three kinds of
 * surroundings: a real canvas, no peer at all, and a recording peer. Without a peer the proxy
 * answers with defaults and commands stay with their sender, unless a test installs a command
 * sender of its own. A peer is announced before the proxy is created, and the proxy then takes it
 * over and passes requests on to it. Failures inside the server reach the tests as reports, while
 * misuse of its direct interface throws.
 */
#include "kzcore/Exceptions.h"
#include "kzcore/Renderer.h"
#include "protocol/Commands.h"
#include "scene/JavaLookup.h"
#include "server/OsgCommandSender.h"
#include "server/OsgSceneServerProxy.h"
#include "server/ZEPHProxy.h"
#include "support/FigureTest.h"
#include "support/Listeners.h"

#include <osg/Camera>

namespace {

using namespace graphics::scene;
using namespace kz::openscenegraph;
using gui_objects::scene_server::RenderingHints;
using gui_objects::scene_server::RenderMode;
using gui_objects::scene_server::SceneServerProxy;
using gui_objects::scene_server::ScreenInfo;
using testing::ElementsAre;
using Server = ::test::FigureTest;

TEST_F(Server, RefusesWhatIsNotACameraOrHasNoPlaceInTheList) {
    kz::UpdateState state{.viewport = {1, 1, 101, 101}};
    Camera camera;
    camera.enter(state);
    const Cookie cameraPeer = camera.doCreate(client(), state);
    // The group is a temporary; only the cookie of its peer is used from here on.
    const Cookie groupPeer = Group().doCreate(client(), state);

    client().insertCamera(groupPeer, 0, false);
    // No camera is in the list yet, so position 1 lies past its end, while position 0 in the next
    // call fits.
    client().insertCamera(cameraPeer, 1, false);
    client().insertCamera(cameraPeer, 0, false);
    client().replaceCamera(cameraPeer, groupPeer, false);
    client().reorderCameras({groupPeer, cameraPeer});
    canvas().drawFrame();
    EXPECT_THAT(::test::takeReportIds(),
                testing::AllOf(testing::SizeIs(3), testing::Each("KORVAX:KZ:BadCameraException")));
}

TEST_F(Server, RedrawsOnlyWhenSmoothingChanges) {
    ::test::StatisticsRecorder recorder(client());
    // Smoothing is on from the start, so the first call changes nothing, the second one redraws
    // and the third repeats the second: one frame in all.
    for (const bool on : {true, false, false}) {
        client().setRenderingHint(RenderingHints::GraphicsSmoothing, on);
        canvas().finish();
    }
    EXPECT_EQ(recorder.frames.size(), 1u);
}

TEST_F(Server, TellsItsClientOfResizesButOfTheScreenOnlyOnce) {
    EXPECT_EQ(client().getScreenResolution(), 96);
    // Differs from what the canvas supplied, so if the resizes below sent the screen's resolution
    // again, it would be overwritten and the last check would see that.
    client().setScreenResolution(200);
    canvas().runOnRenderingThread([](auto& proxy) {
        proxy.resize(1, 2, 30, 40);
        // A negative width is ignored: the client keeps the rectangle of the call before, whose
        // far corner is 1 + 30, 2 + 40.
        proxy.resize(0, 0, -1, 10);
    });
    EXPECT_EQ(client().getDrawableRect(), Rectangle2i(1, 2, 31, 42));
    EXPECT_EQ(client().getScreenResolution(), 200);
}

TEST(Proxy, ResizesAlthoughItCannotFindJava) {
    // A proxy whose question about the screen always fails, as when a Java method is not found.
    // The other overrides do nothing and are there only because the class must be complete.
    struct Lost : kz::OsgSceneServerProxy {
        gui_objects::scene_server::ScreenInfo getScreenInfo() override { throw MethodNotFoundException(); }
        gui_objects::scene_server::ViewportSize getViewportSize() override { return {}; }
        std::unique_ptr<gui_objects::CData> paintImage(int, int, bool) override { return nullptr; }
        void setRenderMode(gui_objects::scene_server::RenderMode) override {}
        void setRenderingHint(RenderingHints, bool) override {}
        void causeExpose() override {}
        void setEnterExitEnabled(bool) override {}
        void requestTextLogicalBounds() override {}
    } proxy;
    kz::EventSink sink;
    const auto client = kz::createSceneClient(*proxy.getServer(), sink);

    // The failure is turned into a report and does not leave resize, and the client still learns
    // the new size.
    proxy.resize(0, 0, 30, 40);
    EXPECT_THAT(::test::takeReportIds(), ElementsAre("KORVAX:KZ:JavaInterfaceException"));
    EXPECT_EQ(client->getDrawableRect(), Rectangle2i(0, 0, 30, 40));
}

TEST_F(Server, RefusesAPrintThatHasLostItsWriter) {
    // The call itself returns true; the refusal comes separately, as a report.
    EXPECT_TRUE(client().printToImageWriter(nullptr, canvas()));
    EXPECT_THAT(::test::takeReportIds(), ElementsAre("KORVAX:KZ:InvalidViewportException"));
}

TEST(ProxyWithoutAPeer, KeepsItsFirstFontFactoryAndTheFirstFontOfACookie) {
    const auto proxy = createZEPHSceneServerProxy();
    const auto makeFont = [](kz::SceneServerBackEnd& server) {
        return server.createFont(u"DejaVu Sans", FontWeightType::Normal, FontAngleType::Normal, 10);
    };
    // Built directly on the proxy, this server has no font factory, whereas the proxy's own one
    // already got its factory when the proxy was created.
    OsgSceneServer bare(*proxy);
    EXPECT_THROW(makeFont(bare), kz::InvalidStateException);

    kz::SceneServerBackEnd& server = *proxy->getBackEnd();
    // The refused call must leave the first factory in place, and makeFont relies on it just
    // below.
    EXPECT_THROW(server.setFontFactory(nullptr), kz::InvalidStateException);
    const Cookie cookie(5);
    const auto font = makeFont(server);
    server.registerFont(cookie, font);
    // The cookie alone decides: it is refused before the null font could replace the one
    // registered.
    EXPECT_THROW(server.registerFont(cookie, nullptr), kz::DuplicateCookieException);
    EXPECT_EQ(server.findFont(cookie), font);
    server.unregisterFont(cookie);
    EXPECT_THROW(server.getTextLogicalBoundsBackEnd({.font = cookie}), kz::CookieNotFoundException);
}

TEST(ProxyWithoutAPeer, GivesDefaultsAndLeavesCommandsWithTheirSender) {
    const auto proxy = createZEPHSceneServerProxy();
    EXPECT_EQ(proxy->getScreenInfo().resolution, 100);
    EXPECT_EQ(proxy->getTextLogicalBounds({}), Rectangle2d(0, 0, 1, 1));

    std::unique_ptr<kz::Command> command = std::make_unique<TickCommand>(0);
    // std::move only offers the command. Nobody takes it without a peer, so the caller's pointer
    // must still be set afterwards.
    proxy->getServer()->sendCommand(1, std::move(command), false);
    EXPECT_NE(command, nullptr);
}

TEST(ProxyWithoutAPeer, SendsTheRemovalOfAContextAsOneCommandToNoClient) {
    struct Sent {
        int clientId;
        std::string text;
        bool urgent;
        bool operator==(const Sent&) const = default;
    };
    // Writes down each command as text instead of running it. The command comes by reference and
    // is not moved from, so it stays with whoever sent it.
    struct Recorder final : kz::CommandSender {
        explicit Recorder(std::vector<Sent>& sent) : sent_(sent) {}
        // The recorder handed to the server is a temporary. A copy made here refers to the same
        // vector, so whatever it records still reaches the test.
        std::unique_ptr<CommandSender> clone() const override { return std::make_unique<Recorder>(sent_); }
        void send(int clientId, std::unique_ptr<kz::Command>& command, bool urgent) override {
            std::ostringstream text;
            command->serialize(text);
            sent_.push_back({clientId, text.str(), urgent});
        }
        std::vector<Sent>& sent_;
    };
    // Declared before the proxy, so that it outlives the server, whose sender refers to it.
    std::vector<Sent> sent;
    const auto proxy = createZEPHSceneServerProxy();
    auto& server = dynamic_cast<OsgSceneServer&>(*proxy->getServer());
    server.setCommandSender(Recorder(sent));

    server.removeCommandExecutionContext(5);
    // The command is addressed to client 0; the context's number appears only in its text.
    EXPECT_THAT(sent, ElementsAre(Sent{0, "remove context 5\n", false}));
}

TEST(ProxyWithoutAPeer, RemovesOnlyACameraThatIsInTheListAndComplainsOfNoOther) {
    const auto proxy = createZEPHSceneServerProxy();
    kz::SceneServerBackEnd& server = *proxy->getBackEnd();
    const osg::ref_ptr<osg::Camera> listed = new osg::Camera, unlisted = new osg::Camera;
    const osg::ref_ptr<osg::Group> group = new osg::Group;
    server.insertCamera(1, listed, 0, false);

    // None of the three is in the list: a camera never inserted, a node that is no camera, and
    // null. Each must be passed over without a report.
    for (osg::Node* node : std::initializer_list<osg::Node*>{unlisted, group, nullptr})
        server.removeCamera(1, node);
    // The number of parents stands for membership: 1 while the camera is in the list, 0 once it is
    // removed.
    EXPECT_EQ(listed->getNumParents(), 1u);
    server.removeCamera(1, listed);
    EXPECT_EQ(listed->getNumParents(), 0u);
    EXPECT_THAT(::test::takeReports(), testing::IsEmpty());
}

TEST(ProxyWithoutAPeer, DrawsNothingOnceResizedToNothing) {
    const auto proxy = createZEPHSceneServerProxy();
    kz::EventSink sink;
    const auto client = kz::createSceneClient(*proxy->getServer(), sink);
    proxy->resize(5, 5, 10, 10);
    proxy->resize(5, 5, 0, 0);
    // No context is current here, so a frame that were drawn would report it.
    proxy->draw(0, false, 1, 1);
    EXPECT_THAT(::test::takeReportIds(), testing::IsEmpty());
    // The empty size is still passed on, with its corner kept: 5 + 0 on either axis.
    EXPECT_EQ(client->getDrawableRect(), Rectangle2i(5, 5, 5, 5));
}

/// Notes what its proxy asks of the canvas, and answers as a canvas would.
struct RecordingPeer : kz::ZEPHSceneServerPeerInterface {
    // Keeps the proxy without owning it; a peer that was never bound is recognised by its null
    // pointer.
    void attachProxy(SceneServerProxy& attached) override { proxy = &attached; }
    void fillScreenInfo(ScreenInfo& info) override { info.resolution = 72; }
    void setRenderMode(RenderMode) override { calls.emplace_back("setRenderMode"); }
    void expose() override { calls.emplace_back("expose"); }
    void setEnterExitEnabled(bool on) override { calls.push_back(on ? "enterExit on" : "enterExit off"); }
    // Takes the command by value, so from here on the peer owns it.
    void postCommand(int clientId, std::unique_ptr<kz::Command> command) override {
        commands.emplace_back(clientId, std::move(command));
    }
    // Calls straight back into the proxy, so the bounds are ready when this returns.
    void computeTextBounds() override { proxy->computeTextLogicalBounds(); }

    SceneServerProxy* proxy = nullptr;
    std::vector<std::string> calls;
    std::vector<std::pair<int, std::unique_ptr<kz::Command>>> commands;
};

TEST(ProxyOfAPeer, BindsThePeerAnnouncedLastAndCallsItForItsCanvas) {
    RecordingPeer first, second;
    onZEPHSceneServerPeerCreated(&first);
    // Replaces the first announcement, so the proxy created next binds this peer and the first one
    // is never attached. Both peers are declared before the proxy and outlive it.
    onZEPHSceneServerPeerCreated(&second);
    const auto proxy = createZEPHSceneServerProxy();
    EXPECT_EQ(first.proxy, nullptr);
    EXPECT_EQ(second.proxy, proxy.get());

    proxy->setRenderMode(RenderMode::Painter);
    proxy->setRenderingHint(RenderingHints::GraphicsSmoothing, true);
    proxy->causeExpose();
    proxy->setEnterExitEnabled(true);
    // Four calls were made but three are listed: the rendering hint leaves no entry of its own.
    EXPECT_THAT(second.calls, ElementsAre("setRenderMode", "expose", "enterExit on"));
    const ScreenInfo screen = proxy->getScreenInfo();
    // The peer fills in the resolution alone, so width and height keep the default of 200.
    EXPECT_EQ(std::tie(screen.width, screen.height, screen.resolution), std::tuple(200, 200, 72));
    EXPECT_EQ(proxy->paintImage(10, 10, true), nullptr);

    proxy->getServer()->sendCommand(3, std::make_unique<TickCommand>(0), false);
    ASSERT_EQ(second.commands.size(), 1u);
    EXPECT_EQ(second.commands[0].first, 3);
    EXPECT_NE(dynamic_cast<TickCommand*>(second.commands[0].second.get()), nullptr);

    kz::SceneServerBackEnd& server = *proxy->getBackEnd();
    const Cookie font(5);
    server.registerFont(font,
                        server.createFont(u"DejaVu Sans", FontWeightType::Normal, FontAngleType::Normal, 10));
    const Rectangle2d bounds = proxy->getTextLogicalBounds({.font = font, .lines = {u"Wide words"}});
    // The default answer without a peer is a square of 1 by 1, which would fail this comparison.
    EXPECT_GT(bounds.getWidth(), 3 * bounds.getHeight()) << "the canvas answered for the proxy";
    EXPECT_EQ(createZEPHSceneServerProxy()->getScreenInfo().resolution, 100) << "the announcement is used up";
}

TEST(ProxyWithoutAPeer, RunsCommandsAtOnceWithTheTestSender) {
    const auto proxy = createZEPHSceneServerProxy();
    auto& server = dynamic_cast<OsgSceneServer&>(*proxy->getServer());
    // This sender runs each command within the call that sends it, so the checks below need no
    // waiting.
    server.setCommandSender(kz::openscenegraph::test::OsgCommandSender(&server));
    kz::EventSink sink;
    const auto client = kz::createSceneClient(server, sink);

    const Cookie token = client->sendACT();
    // No node is registered under 99, so the command fails and leaves the one report.
    client->destroyNodePeer(Cookie(99));
    EXPECT_THAT(::test::takeReportIds(), ElementsAre("KORVAX:NoMem"));
    // The failure of the other command does not keep the token from coming back.
    EXPECT_TRUE(client->hasACTReturned(token));
}

} // namespace
