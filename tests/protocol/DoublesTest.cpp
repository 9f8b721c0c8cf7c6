/*
 * Tests the doubles that stand in for the real contexts and server. Some contexts register nodes
 * under cookies and differ in which cookies they take, one server executes a command as soon as it
 * is sent, and a recording context compares each call with the next one expected by its recorder.
 * The last test covers the assertion hook, which works only after a function has been registered.
 */
#include "protocol/Commands.h"
#include "protocol/doubles/Assertions.h"
#include "protocol/doubles/Contexts.h"

#include <osg/Group>

#include <gmock/gmock.h>

namespace {

using namespace kz::test;
using namespace kz::openscenegraph;
using gui_objects::test::TestRecorder;

TEST(Doubles, ContextsDifferInTheCookiesThatTheyAccept) {
    RegisteringCommandExecutionContext registering(nullptr, 1);
    SimpleCommandExecutionContext simple(nullptr);
    const NodePtr node = new osg::Node;

    // The registering context takes a negative cookie but neither a used nor a default one; the
    // simple context refuses -5 as well.
    registering.registerNode(Cookie(-5), node);
    EXPECT_THROW(registering.registerNode(Cookie(-5), node), kz::DuplicateCookieException);
    EXPECT_THROW(registering.registerNode(Cookie(), node), kz::InvalidCookieException);
    // The cookie -5 names a node by now, yet it is unknown as a font, because the two kinds are
    // looked up separately.
    EXPECT_THROW(registering.findFont(Cookie(-5)), kz::CookieNotFoundException);
    EXPECT_THROW(simple.registerNode(Cookie(-5), node), kz::InvalidCookieException);
}

TEST(Doubles, TheServerExecutesCommandsAtOnce) {
    RegisteringSceneServer server;
    const Cookie parent(7), child(3);
    const NodePtr group = new osg::Group, leaf = new osg::Node;
    // One node may serve as both top and attach node of a group.
    server.sendCommand(9, std::make_unique<CreateGroupCommand>(parent, GroupNodes{group, group}), false);
    server.sendCommand(9, std::make_unique<CreateNodeCommand>(child, leaf), false);
    EXPECT_FALSE(server.getContext().hasChild(parent, child));
    server.sendCommand(9, std::make_unique<InsertChildCommand>(parent, child, 0), false);

    EXPECT_TRUE(server.getContext().hasChild(parent, child));
    EXPECT_FALSE(server.getContext().hasChild(child, parent));
    // An unknown cookie gives false here and does not throw.
    EXPECT_FALSE(server.getContext().hasChild(parent, Cookie(99)));
    // Cookie 3 comes before 7, although the group was registered first.
    EXPECT_EQ(server.getContext().getNode(0), leaf);
}

TEST(Doubles, OnlyCallsThatTheRecorderExpectsAreCarriedOut) {
    TestRecorder recorder;
    RecordingCommandExecutionContext context(nullptr, 1, recorder, true);
    // The null node matches the real one registered below, so the node takes no part in the
    // comparison.
    recorder.expect(std::make_unique<RegisterNodeTestUnit>(Cookie(4), nullptr));
    recorder.expect(std::make_unique<FindNodeTestUnit>(Cookie(4)));
    context.registerNode(Cookie(4), new osg::Node);
    EXPECT_TRUE(context.findNode(Cookie(4)));
    EXPECT_TRUE(recorder.isSatisfied());

    recorder.expect(std::make_unique<FindNodeTestUnit>(Cookie(3)));
    recorder.expect(std::make_unique<TickTestUnit>());
    // The node is registered, but the recorder expected cookie 3, so the lookup is not carried out
    // and gives null.
    EXPECT_FALSE(context.findNode(Cookie(4)));
    context.unregisterNode(Cookie(4));
    // The unexpected unregistration was not carried out either.
    EXPECT_EQ(context.getNumNodes(), 1);
    EXPECT_EQ(recorder.getReport(),
              "cookie exp 3  act 4\nwrong test unit: expected TickTestUnit  actual UnregisterNodeTestUnit");

    // With false as the last argument even an expected call is only recorded, so nothing gets
    // registered.
    RecordingCommandExecutionContext onlyRecording(nullptr, 1, recorder, false);
    recorder.expect(std::make_unique<RegisterNodeTestUnit>(Cookie(4), nullptr));
    onlyRecording.registerNode(Cookie(4), new osg::Node);
    EXPECT_EQ(onlyRecording.getNumNodes(), 0);
}

TEST(Doubles, AssertionsNeedARegisteredFunction) {
    // In this style the child process starts the test program anew instead of continuing in a bare
    // fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Has to come before the registration below, which would keep the process from exiting.
    EXPECT_EXIT(assert_that(true, ""), testing::ExitedWithCode(1), "register_assert_function was not called");

    // The lambda captures nothing and stays registered after the test, so the text it appends to
    // must be static.
    static std::string failures;
    register_assert_function(
        [](bool holds, const char* description) { failures += holds ? "" : description; });
    assert_that(false, "broken");
    EXPECT_EQ(failures, "broken");
}

} // namespace
