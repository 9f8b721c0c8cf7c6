#include "canvas/JavaCanvas.h"
#include "kzcore/Renderer.h"
#include "protocol/Commands.h"
#include "scene/JavaLookup.h"
#include "services/Java.h"
#include "support/Process.h"
#include "support/Reports.h"

#include <fstream>

namespace {

using namespace kz::openscenegraph;
using ::test::rerunWith;
using ::test::takeReportIds;
using testing::ElementsAre;
using testing::FieldsAre;

const std::string incompleteClasses = "-Djava.class.path=" INCOMPLETE_JAR;

struct Forever : kz::WaitingObjectReference {
    bool isValid() const override { return true; }
};

/// The client hears what the proxy reports.
void withClient(gui_objects::scene_server::SceneServerProxy& proxy, const auto& check) {
    kz::EventSink sink;
    check(*kz::createSceneClient(*proxy.getServer(), sink));
}

void expectNoPeer(gui_objects::scene_server::SceneServerProxy& proxy) {
    withClient(proxy, [&](kz::SceneClient& client) {
        proxy.causeExpose();
        proxy.setEnterExitEnabled(true);
        EXPECT_THAT(proxy.getScreenInfo(), FieldsAre(1024, 768, 116));
        EXPECT_THAT(proxy.getViewportSize(), FieldsAre(560, 420));
        EXPECT_EQ(proxy.getTextLogicalBounds({}), gui_objects::Rectangle2d(0, 0, 1, 1));
        EXPECT_EQ(client.getCData(true, Forever()), nullptr);
        EXPECT_THAT(takeReportIds(), ElementsAre("KORVAX:kzcore:Canvas:NoAnswer"));
    });
}

TEST(BrokenJava, SwitchedOffLeavesDefaults) {
    if (rerunWith({{"VANTOR_JAVA", "off"}}))
        return;
    EXPECT_FALSE(svIsJavaEnabled());
    const auto proxy = kz::createJavaSceneServer();
    expectNoPeer(*proxy);
    withClient(*proxy, [](kz::SceneClient& client) { EXPECT_EQ(client.getScreenResolution(), 116); });
    EXPECT_THROW(kz::JavaCanvas(10, 10), javlink::JavaUnavailableException);
}

TEST(BrokenJava, AMachineThatCannotStartLeavesDefaults) {
    if (rerunWith({{"_JAVA_OPTIONS", "-Xno-such-option"}}))
        return;
    EXPECT_TRUE(svIsJavaEnabled());
    testing::internal::CaptureStderr();
    const auto proxy = kz::createJavaSceneServer();
    EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("Couldn't start Java from "));
    expectNoPeer(*proxy);
    withClient(*proxy, [](kz::SceneClient& client) { EXPECT_EQ(client.getScreenResolution(), 116); });
}

TEST(BrokenJava, APeerThatThrowsIsReportedAndLeftOut) {
    if (rerunWith({{"_JAVA_OPTIONS", incompleteClasses + " -Dpeer.fails=true"}}))
        return;
    testing::internal::CaptureStdout();
    const auto proxy = kz::createJavaSceneServer();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Couldn't create JavaSceneServerPeer\n");
    EXPECT_THAT(::test::takeReports(),
                ElementsAre(testing::Field(&services::Report::text, testing::HasSubstr("no peer today"))));
    expectNoPeer(*proxy);
}

/// The user reads which class is missing from which jar; the caller learns only that it is missing.
TEST(BrokenJava, AMissingPeerClassIsThrownAndNamedWithItsJar) {
    const struct {
        std::string jar;
        std::string reason;
    } cases[] = {{"nowhere.jar", ": No such file or directory"}, {"/dev/null", ""}};
    for (const auto& [jar, reason] : cases) {
        const bool isRerun = !rerunWith({{"_JAVA_OPTIONS", "-Djava.class.path=" + jar}, {"JAR", jar}});
        if (!isRerun || std::getenv("JAR") != jar)
            continue;
        testing::internal::CaptureStderr();
        EXPECT_THROW(kz::createJavaSceneServer(), ClassNotFoundException);
        EXPECT_THROW(getJavaDefaultScreenResolution(), ClassNotFoundException);
        EXPECT_THAT(
            testing::internal::GetCapturedStderr(),
            testing::EndsWith("Couldn't find the Java class com.orvanta.kz.peer.JavaSceneServerPeer in " +
                              jar + reason + "\n"));
    }
}

TEST(BrokenJava, AMachineThatCannotBeLoadedSaysWhyOnStandardError) {
    const ::test::TemporaryFolder home;
    std::filesystem::create_directories(home / "lib/server");
    std::ofstream(home / "lib/server/libjvm.so") << "no library";
    if (rerunWith({{"JAVA_HOME", home / ""}}))
        return;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const auto proxy = kz::createJavaSceneServer();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::StartsWith("Couldn't load Java: "));
    expectNoPeer(*proxy);
}

TEST(BrokenJava, MissingMembersAreReportedOrThrown) {
    if (rerunWith({{"_JAVA_OPTIONS", incompleteClasses}}))
        return;
    const auto proxy = kz::createJavaSceneServer();
    std::unique_ptr<kz::Command> command = std::make_unique<TickCommand>(0);
    EXPECT_THROW(proxy->getServer()->sendCommand(1, std::move(command), false), ClassNotFoundException);
    EXPECT_NE(command, nullptr);
    EXPECT_THROW(proxy->getTextLogicalBounds({}), ClassNotFoundException);
    EXPECT_THROW(getJavaDefaultScreenResolution(), MethodNotFoundException);

    withClient(*proxy, [&](kz::SceneClient&) {
        proxy->causeExpose();
        proxy->setEnterExitEnabled(true);
        EXPECT_THAT(proxy->getScreenInfo(), FieldsAre(7, 0, 0));
        EXPECT_THAT(takeReportIds(),
                    testing::AllOf(testing::SizeIs(3), testing::Each("KORVAX:KZ2:PeerMethodNotFound")));
    });
    EXPECT_THAT(::test::takeReports(), testing::SizeIs(1)) << "the client's farewell could not be sent";
}

} // namespace
