/*
 * Runs single commands against a context that registers nodes and fonts by cookie, and compares
 * the events they answer with as serialized text. Tests go through run(), which builds a command,
 * executes it on the fixture's one context and takes the events out again, so the next command
 * starts with an empty list. The helpers addLeaf and addGroup build the scene with these same
 * commands instead of touching the registry. Camera and hit-test calls land in a strict mock
 * server, where a call that the test did not announce is a failure.
 */
#include "protocol/Commands.h"

#include "protocol/doubles/Contexts.h"

#include <osg/Camera>
#include <osg/Geode>
#include <osg/Geometry>

#include <gmock/gmock.h>

namespace {

using namespace kz::openscenegraph;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Return;
using Texts = std::vector<std::string>;

class MockServer : public kz::test::NullSceneServer {
public:
    MOCK_METHOD(void, insertCamera, (int, osg::Node*, unsigned, bool), (override));
    MOCK_METHOD(void, replaceCamera, (int, osg::Node*, osg::Node*, bool), (override));
    MOCK_METHOD(void, removeCamera, (int, osg::Node*), (override));
    MOCK_METHOD(void, reorderCameras, (int, const std::vector<osg::Node*>&), (override));
    MOCK_METHOD(gui_objects::HitTestResult, performHittest, (const gui_objects::Rectangle2i&), (override));
};

class Context : public kz::test::RegisteringCommandExecutionContext {
public:
    using RegisteringCommandExecutionContext::RegisteringCommandExecutionContext;

    // Keeps only the text of the event, which is what the tests compare; the event itself dies
    // when this returns.
    void sendEventToClient(std::unique_ptr<kz::Event> event) override {
        std::ostringstream text;
        event->serialize(text);
        sent.push_back(text.str());
    }

    Texts sent;
};

// Answers a command whose cookies all resolve but whose change the tree cannot take, such as
// replacing a node that is not a child of the group.
const std::string editRefused =
    "exception KORVAX:KZ:SceneTreeEditOperationFailed: An error occurred while editing the SceneTree\n";

// Answers a cookie that is registered but holds no node, or holds a leaf where a group is needed.
// A cookie that is not registered at all throws CookieNotFoundException instead.
std::string badCookie(Cookie cookie) {
    return "exception KORVAX:KZ:InvalidNodeCookie: Cookie " + std::to_string(cookie.getValue()) +
           " does not refer to a node in the scene tree\n";
}

class Commands : public testing::Test {
protected:
    static constexpr int clientId = 4;

    /// Gives the text of the events that the command sent.
    template <class Command, class... Fields>
    Texts run(Fields... fields) {
        Command(std::move(fields)...).execute(&context);
        return std::exchange(context.sent, {});
    }

    // Passing nullptr registers a cookie without a node, which the tests call hollow. The default
    // argument is evaluated anew for each call, so two leaves never share a node.
    Cookie addLeaf(osg::Node* node = new osg::Node) {
        run<CreateNodeCommand>(Cookie(++numPeers), node);
        return Cookie(numPeers);
    }

    // Builds a peer of two nodes, with attach below top. The children are inserted through the
    // group's cookie, so they must have been added before.
    Cookie addGroup(const std::vector<Cookie>& children = {}) {
        const Cookie group(++numPeers);
        const osg::ref_ptr top = new osg::Group, attach = new osg::Group;
        top->addChild(attach);
        run<CreateGroupCommand>(group, GroupNodes{top, attach});
        // The index UINT32_MAX lies behind the last child, so each child is appended and the group
        // keeps the order of the list.
        for (const Cookie child : children)
            EXPECT_THAT(run<InsertChildCommand>(group, child, UINT32_MAX), IsEmpty());
        return group;
    }

    void expectChildren(Cookie parent, const std::vector<Cookie>& children) {
        const osg::Group& group = *context.findGroup(parent)->asGroup();
        // A wrong count leaves the helper here, before getChild could be asked for an index out of
        // range. The calling test goes on.
        ASSERT_EQ(group.getNumChildren(), children.size());
        for (unsigned i = 0; i < children.size(); ++i)
            EXPECT_EQ(group.getChild(i), context.findNode(children[i])) << i;
    }

    // Declared before the context, which holds its address, so that it is also destroyed after the
    // context.
    testing::StrictMock<MockServer> server;
    Context context{&server, clientId};
    // The cookie handed out last. Peers get 11, 12 and so on, apart from the small numbers that
    // tests pick for tokens and fonts.
    int numPeers = 10;
};

TEST_F(Commands, EditTheTree) {
    const Cookie a = addLeaf(), b = addLeaf(), c = addGroup(), d = addLeaf();
    const Cookie source = addGroup({a}), target = addGroup({d});

    // Source goes from {a} to {b, a} here, and to {b, c} when c takes the place of a.
    EXPECT_THAT(run<InsertChildCommand>(source, b, 0), IsEmpty());
    EXPECT_THAT(run<ReplaceChildCommand>(source, a, c), IsEmpty());
    expectChildren(source, {b, c});

    // The first round moves b and c behind d. The second finds source empty and the third moves
    // target's children to target itself; both must leave the order alone and report nothing.
    for (const Cookie from : {source, source, target})
        EXPECT_THAT(run<ReparentChildrenCommand>(from, target), IsEmpty());
    expectChildren(source, {});
    expectChildren(target, {d, b, c});

    EXPECT_THAT(run<RemoveChildCommand>(target, b), IsEmpty());
    // Destroying d also takes it out of target, while a has had no parent since it was replaced
    // and is destroyed without complaint.
    EXPECT_THAT(run<DestroyNodePeerCommand>(d), IsEmpty());
    EXPECT_THAT(run<DestroyNodePeerCommand>(a), IsEmpty());
    expectChildren(target, {c});
    // Removing a child drops its cookie just as destroying a peer does: of six peers, c, source
    // and target are left.
    EXPECT_EQ(context.getNumNodes(), 3);
}

TEST_F(Commands, ReportEachCookieOfTheWrongKindAndEachRefusedEdit) {
    const Cookie leaf = addLeaf(), other = addLeaf(), hollow = addLeaf(nullptr), group = addGroup();

    // Both cookies are checked before the command gives up, so one command sends two events, in
    // the order of its arguments.
    EXPECT_THAT(run<InsertChildCommand>(leaf, hollow, 0), ElementsAre(badCookie(leaf), badCookie(hollow)));
    // The leaf fails as a parent but is acceptable as the new child, so it is reported once.
    EXPECT_THAT(run<ReplaceChildCommand>(leaf, other, leaf), ElementsAre(badCookie(leaf)));
    EXPECT_THAT(run<ReparentChildrenCommand>(other, leaf), ElementsAre(badCookie(other), badCookie(leaf)));
    EXPECT_THAT(run<DestroyNodePeerCommand>(hollow), ElementsAre(badCookie(hollow)));
    EXPECT_THAT(run<InsertCameraCommand>(hollow, 0, false), ElementsAre(badCookie(hollow)));
    EXPECT_THAT(run<ReplaceChildCommand>(group, leaf, other), ElementsAre(editRefused));
    // No refusal so far has cost a peer its cookie, not even the attempt to destroy the hollow
    // one.
    EXPECT_EQ(context.getNumNodes(), 4);

    // The child's cookie is dropped although the edit is refused, which is why the next command
    // throws for leaf instead of sending an event.
    EXPECT_THAT(run<RemoveChildCommand>(group, leaf), ElementsAre(editRefused));
    EXPECT_THROW(run<InsertChildCommand>(group, leaf, 0), kz::CookieNotFoundException);
}

TEST_F(Commands, NeverMakeANodeItsOwnAncestor) {
    const Cookie leaf = addLeaf(), sibling = addLeaf();
    // Gives outer {sibling, middle}, middle {inner} and inner {leaf}, so that inner has ancestors
    // at two distances.
    const Cookie inner = addGroup({leaf}), middle = addGroup({inner}), outer = addGroup({sibling, middle});

    EXPECT_THAT(run<InsertChildCommand>(inner, inner, 0), ElementsAre(editRefused));
    EXPECT_THAT(run<InsertChildCommand>(inner, outer, 0), ElementsAre(editRefused));
    EXPECT_THAT(run<ReplaceChildCommand>(inner, leaf, middle), ElementsAre(editRefused));
    // Only middle would become its own ancestor, but sibling, which could move, has to stay as
    // well: the children move together or not at all.
    EXPECT_THAT(run<ReparentChildrenCommand>(outer, inner), ElementsAre(editRefused));
    expectChildren(inner, {leaf});
    expectChildren(outer, {sibling, middle});
}

TEST_F(Commands, LeaveCamerasToTheServer) {
    const osg::ref_ptr<osg::Node> first = new osg::Camera, second = new osg::Camera;
    const Cookie a = addLeaf(first), b = addLeaf(second), hollow = addLeaf(nullptr), group = addGroup({a});
    // The mock records the calls and changes nothing, so whatever happens to the tree in this test
    // is the commands' own doing.
    EXPECT_CALL(server, insertCamera(clientId, first.get(), 3, true));
    EXPECT_CALL(server, replaceCamera(clientId, first.get(), second.get(), false));
    EXPECT_CALL(server, reorderCameras(clientId, ElementsAre(second.get(), nullptr, first.get())));
    EXPECT_CALL(server, removeCamera(clientId, first.get()));

    run<InsertCameraCommand>(a, 3, true);
    run<ReplaceCameraCommand>(a, b, false);
    // The hollow cookie is reported and still passed on as a null entry, so the cameras around it
    // keep their positions in the list.
    EXPECT_THAT(run<ReorderCamerasCommand>(std::vector{b, hollow, a}), ElementsAre(badCookie(hollow)));
    run<DestroyNodePeerCommand>(a);
    // The command forgets the cookie and tells the server, but leaves the camera below its group,
    // unlike an ordinary node, which it detaches.
    EXPECT_EQ(first->getParent(0), context.findGroup(group));
    EXPECT_THROW(context.findNode(a), kz::CookieNotFoundException);
}

TEST_F(Commands, AnswerUnderTheirToken) {
    const Cookie token(9);
    const gui_objects::Rectangle2i area(1, 2, 3, 4);
    gui_objects::HitTestResult twoHits;
    twoHits.addHit(Cookie(5), {1, 2, 3});
    twoHits.addHit(Cookie(6), {4, 5, 6});
    EXPECT_CALL(server, performHittest(area))
        .WillOnce(Return(twoHits))
        .WillOnce(Return(gui_objects::HitTestResult()));

    // After the type come the token, then the cookie and point of the first hit. The second hit is
    // not sent.
    EXPECT_THAT(run<PerformHittestCommand>(area, token), ElementsAre("141\n9\n5\n1\n2\n3\n"));
    // Without a hit there is still an answer, with cookie 0 and the origin, so the token does not
    // stay open.
    EXPECT_THAT(run<PerformHittestCommand>(area, token), ElementsAre("141\n9\n0\n0\n0\n0\n"));
    // Here and in the next answer the status comes before the token; the hit-test and acknowledge
    // answers start with the token.
    EXPECT_THAT(run<IsViewportValidCommand>(token), ElementsAre("139\n0\n9\n"));
    EXPECT_THAT(run<GetCDataCommand>(true, token), ElementsAre("140\n0\n9\n0 0\n"));
    EXPECT_THAT(run<RequestAcknowledgeCommand>(token), ElementsAre("142\n9\n"));
    // This command has no token. Its number 7 comes back in a timer event.
    EXPECT_THAT(run<TockCommand>(7), ElementsAre("138\n7\n0\n"));
}

TEST_F(Commands, SetNoFontOnWhatIsNoText) {
    struct MuteFont : gui_objects::font::Font {
        std::unique_ptr<gui_objects::font::TextHandler>
        createTextHandler(gui_objects::font::Interpreter, const gui_objects::font::StringProps&,
                          gui_objects::font::ImageType, bool, float, gui_objects::Color4b,
                          const std::vector<gui_objects::UTF16String>&) const override {
            return nullptr;
        }
    };
    const Cookie fontCookie(1);
    const auto font = std::make_shared<MuteFont>();
    context.registerFont(fontCookie, font);
    const osg::ref_ptr geode = new osg::Geode;
    geode->addDrawable(new osg::Geometry);

    // None of the four peers has a text to set the font on: a geode with plain geometry, a leaf, a
    // hollow cookie and a group. Even the hollow one is passed over in silence, unlike in the
    // editing commands.
    for (const Cookie peer : {addLeaf(geode), addLeaf(), addLeaf(nullptr), addGroup()})
        EXPECT_THAT(run<SetFontCommand>(peer, fontCookie), IsEmpty());
    run<ReleaseFontCommand>(fontCookie);
    // The local pointer is the last owner, so the registry has let go and no peer kept a copy.
    EXPECT_EQ(font.use_count(), 1);
}

TEST_F(Commands, KeepTheirNodesAliveUntilTheyDieUnexecuted) {
    auto command = std::make_unique<CreateNodeCommand>(Cookie(1), new osg::Node);
    // An observer does not count as an owner, so it turns invalid as soon as the command gives up
    // the only reference.
    const osg::observer_ptr<osg::Node> node = std::get<1>(command->fields());
    EXPECT_TRUE(node.valid());
    command.reset();
    EXPECT_FALSE(node.valid());
}

} // namespace
