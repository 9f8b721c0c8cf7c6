/*
 * Exercises the table that leads from a client's cookies to scene nodes, on a context built by
 * hand for client 7. Leaves and groups share one set of cookies, and a group is registered as a
 * pair of nodes of which each lookup returns a different one. The second test reads back the log
 * that the same calls write.
 */
#include "kzcore/Exceptions.h"
#include "server/OsgCommandExecutionContext.h"
#include "server/OsgSceneServer.h"
#include "server/ZEPHProxy.h"
#include "support/Process.h"

#include <osg/Group>

#include <gmock/gmock.h>

namespace {

using namespace kz::openscenegraph;
using gui_objects::Cookie;
using testing::MatchesRegex;

class CommandExecutionContextTest : public testing::Test {
protected:
    // Must stay above the context, which refers to this proxy's server: members are destroyed in
    // reverse order, so the server outlives it.
    const std::unique_ptr<gui_objects::scene_server::SceneServerProxy> proxy = createZEPHSceneServerProxy();
    OsgCommandExecutionContext context{7, dynamic_cast<OsgSceneServer&>(*proxy->getServer())};
    const osg::ref_ptr<osg::Node> leaf = new osg::Node;
    const osg::ref_ptr<osg::Group> top = new osg::Group, attach = new osg::Group;
};

TEST_F(CommandExecutionContextTest, KeepsLeavesAndGroupsApartAndRefusesCookiesThatDoNotFit) {
    const Cookie leafCookie(1), groupCookie(2);
    context.registerNode(leafCookie, leaf);
    context.registerGroup(groupCookie, top, attach);
    EXPECT_THROW(context.registerNode(groupCookie, leaf), kz::DuplicateCookieException);

    EXPECT_EQ(context.findNode(leafCookie), leaf);
    // The cookie is known but names a leaf, so the answer is null; an exception is kept for
    // cookies that are invalid or unknown.
    EXPECT_EQ(context.findGroup(leafCookie), nullptr);
    EXPECT_EQ(context.findNode(groupCookie), top);
    // For the same cookie findNode gives the first node of the pair and findGroup the second.
    EXPECT_EQ(context.findGroup(groupCookie), attach);

    for (const Cookie invalid : {Cookie(0), Cookie(-3)}) {
        EXPECT_THROW(context.registerNode(invalid, leaf), kz::InvalidCookieException);
        EXPECT_THROW(context.registerGroup(invalid, top, attach), kz::InvalidCookieException);
        EXPECT_THROW(context.findNode(invalid), kz::InvalidCookieException);
        EXPECT_THROW(context.findGroup(invalid), kz::InvalidCookieException);
        EXPECT_THROW(context.unregisterNode(invalid), kz::InvalidCookieException);
    }

    // One call removes both halves of the pair, so both lookups fail afterwards while the leaf
    // stays registered.
    context.unregisterNode(groupCookie);
    EXPECT_THROW(context.findNode(groupCookie), kz::CookieNotFoundException);
    EXPECT_THROW(context.findGroup(groupCookie), kz::CookieNotFoundException);
    EXPECT_THROW(context.unregisterNode(groupCookie), kz::CookieNotFoundException);
    EXPECT_EQ(context.findNode(leafCookie), leaf);
    // The fixture's own pointer is the last one, so the context has let go of the group.
    EXPECT_EQ(top->referenceCount(), 1);
}

TEST_F(CommandExecutionContextTest, LogsCookiesInHexadecimalAndTheNullOneByName) {
    const test::TemporaryFolder folder;
    const std::string file = folder / "context";
    context.setDebugLogEnabled("commandexecutioncontext", true, file);
    EXPECT_THROW(context.registerNode(Cookie(0), leaf), kz::InvalidCookieException);
    context.registerNode(Cookie(255), leaf);
    // Cookie 255 is logged as ff; it names a leaf, hence the line that says 0 was returned.
    context.findGroup(Cookie(255));
    EXPECT_EQ(context.getClientId(), 7);

    EXPECT_THAT(test::readFile(file), MatchesRegex("registerNode\\(INVALID, 0x[0-9a-f]+\\)\n"
                                                   "registerNode\\(ff, 0x[0-9a-f]+\\)\n"
                                                   "findGroup\\(ff\\)\n"
                                                   "  returned 0\n"
                                                   "getClientId\\(\\) -> 7\n$"));
}

} // namespace
