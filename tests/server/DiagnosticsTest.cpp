/*
 * Checks what the server tells about itself: debug channels, warnings from a peer, and scene files
 * written on request. Requests go out through the client, and finish is called before results are
 * read, since the answers come back as log lines, files or reports. Several tests make a write
 * fail on purpose and then check both the reason reported and that the folder holds just what it
 * held before. The last test runs the transform dump on a small scene without any server.
 */
#include "kzcore/Renderer.h"
#include "server/TransformDump.h"
#include "support/FigureTest.h"
#include "support/Listeners.h"
#include "support/Process.h"
#include "support/SmallDisk.h"

#include <osg/Camera>
#include <osg/MatrixTransform>

#include <cstring>
#include <fstream>

namespace {

using namespace graphics::scene;
using namespace test;
using namespace testing;
using Diagnostics = FigureTest;

TEST_F(Diagnostics, ALastingChannelSendsItsLinesOnceWhenSwitchedOff) {
    // Each channel is paired with a line that the calls below make it write; the addresses differ
    // from run to run, hence the patterns.
    const std::pair<const char*, const char*> expectedLines[] = {
        {"server", "setColor\\(255,255,255,255\\)"},
        {"cameras", "camera = 0x[0-9a-f]+, depth_sort = 0"},
        {"commandexecutioncontext", "registerGroup\\(10000000[0-9], 0x[0-9a-f]+, 0x[0-9a-f]+\\)"},
        {"servertext", "unregisterFont\\(INVALID\\)"},
    };
    LogRecorder logs(client());
    const TemporaryFolder folder;
    for (const auto& [channel, line] : expectedLines)
        client().enableDebugLog(channel, folder / channel);
    addPixelCamera();
    draw();
    // Releasing a null cookie gives the servertext channel its INVALID line, and is also the cause
    // of the one report taken below.
    client().releaseFont({});
    canvas().finish();
    EXPECT_EQ(takeReports().size(), 1u);

    for (const auto& [channel, line] : expectedLines) {
        SCOPED_TRACE(channel);
        // While the channel is on, its lines go to the file alone; the client gets nothing yet.
        EXPECT_THAT(logs.take(channel), IsEmpty());
        client().enableDebugLog(channel, "off");
        // Switching off a channel that is already off must not send the lines again, which
        // Times(1) would notice.
        client().enableDebugLog(channel, "off");
        canvas().finish();
        EXPECT_THAT(logs.take(channel), Contains(MatchesRegex(line)).Times(1));
        EXPECT_THAT(readFile(folder / channel), ContainsRegex(line));
    }
}

TEST_F(Diagnostics, TheDrawingChannelReportsEachFrameAndRestartToTheFirstClient) {
    // The recorder listens to the first client although the second one switches the channel on, so
    // its lines show where the channel reports.
    LogRecorder logs(client());
    kz::EventSink sink;
    const auto second = kz::createSceneClient(canvas().getServer(), sink);
    addPixelCamera().setDepthSort(true);
    // Channel names are compared with their case: this one switches nothing on, and the frame that
    // follows leaves no line.
    second->enableDebugLog("Drawing", "on");
    draw();
    EXPECT_THAT(logs.take("drawing"), IsEmpty());

    second->enableDebugLog("drawing", "on");
    // The restart gives the first expected line, and makes the next frame verify its context
    // again, which gives the lines on verification and multisampling.
    canvas().restart(kz::ZEPHCanvas::Restart::SameContext);
    draw();
    EXPECT_THAT(logs.take("drawing"),
                ElementsAre("restartOSG: contextId = 0  force: 0", "cullAndDraw: contextId = 0",
                            "    viewport: [0, 0, 100, 100]", "cullAndDraw: verifying OpenGL contextId = 0",
                            "GL_MULTISAMPLE_ARB = 1", "GL_SAMPLES_ARB = 0", "camera depthsort = true"));
}

TEST_F(Diagnostics, APeersWarningPassesOnlyUpToItsLevel) {
    // The flag tells an error (true) from a warning (false).
    const auto warnAndFail = [](auto& proxy) {
        proxy.reportPeerError(false, "peer:warning", "");
        proxy.reportPeerError(true, "peer:error", "");
    };
    canvas().runOnRenderingThread(warnAndFail);
    EXPECT_THAT(takeReportIds(), ElementsAre("peer:warning", "peer:error"));

    // At this level the same two calls leave only the error.
    client().setWarningLevel(Orvanta::System::Level::Error);
    canvas().runOnRenderingThread(warnAndFail);
    EXPECT_THAT(takeReportIds(), ElementsAre("peer:error"));
}

TEST_F(Diagnostics, TheReportListsPeersTheTreeAndWhatIsNotInIt) {
    addRectangle(addPixelCamera(), {0, 0, 10, 10}, red).setDescription("shown");
    canvas().update(figure);
    Transform orphan;
    orphan.setDescription("orphan");
    kz::UpdateState state;
    // This gives the node a peer on the server but no parent there, so the report must list it
    // among the unused nodes and not in the tree.
    orphan.doCreate(client(), state);

    const TemporaryFolder folder;
    client().writeToFile(folder / "scene.stats", "");
    canvas().finish();
    EXPECT_THAT(readFile(folder / "scene.stats"),
                MatchesRegex("client: clientId = 1\n"
                             "group: Cookie = [0-9]+, r = \\w+, l = \\w+\n"
                             "node:  Cookie = [0-9]+, r = \\w+\n"
                             "group: Cookie = [0-9]+, r = \\w+, l = \\w+\n"
                             "\nScene tree\n-{10}\n"
                             "Group \\w+ \\{\n"
                             "  Group \\w+ cookie = [0-9]+ attributes = \\[[A-Za-z, ]*Viewport \\] \\{\n"
                             "    Group \\w+ \\{\n"
                             "      Geode \\w+ cookie = [0-9]+ description = shown\n"
                             "    \\}\n  \\}\n\\}\n"
                             "\nUnused nodes\n-{12}\n"
                             "Cookie = [0-9]+, ptr = \\w+ description = orphan\n"
                             "\nUnused attributes\n-{17}\n"));
}

TEST_F(Diagnostics, AFileThatIsNotSavedIsReportedToWhoeverAskedForItWithTheReason) {
    const TemporaryFolder folder;
    // Every write to this device fails for lack of space, so the file opens well and the failure
    // shows only while writing.
    std::filesystem::create_symlink("/dev/full", folder / "full.stats");
    std::filesystem::create_directory(folder / "folder.osg");
    const std::string noWriter = "no writer took the scene in that format";
    // Both ways of writing are covered: the report, for names that end in .stats, and the scene
    // writers for the rest. An ending in capitals or a name without a dot does not count as
    // .stats, so those two fall through to the writers and find none.
    const std::pair<const char*, std::string> cases[] = {
        {"missing/scene.stats", std::strerror(ENOENT)},
        {"full.stats", std::strerror(ENOSPC)},
        {"missing/scene.osg", std::strerror(ENOENT)},
        {"folder.osg", std::strerror(EISDIR)},
        {"scene.STATS", noWriter},
        {"stats", noWriter},
    };
    for (const auto& [name, reason] : cases) {
        client().writeToFile(folder / name, "");
        canvas().finish();
        const auto reports = takeReports();
        ASSERT_EQ(reports.size(), 1u) << name;
        EXPECT_EQ(reports[0].identifier, "KORVAX:KZ:FileNotSaved");
        EXPECT_EQ(reports[0].text, "Cannot write " + folder / name + ": " + reason);
    }
    // The two entries are the link and the folder made above.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / ""), {}), 2) << "a file was left";

    // The asker is gone by the time that the news comes, and nobody else hears of it.
    kz::EventSink sink;
    kz::createSceneClient(canvas().getServer(), sink)->writeToFile(folder / "missing/scene.stats", "");
    canvas().finish();
}

TEST_F(Diagnostics, OnlyANameThatEndsInStatsGetsTheReport) {
    addRectangle(addPixelCamera(), {0, 0, 10, 10}, red);
    canvas().update(figure);
    const TemporaryFolder folder;
    // The second name contains .stats but ends in .osg, so it must get the scene itself.
    for (const char* name : {"scene.stats", "scene.stats.osg"})
        client().writeToFile(folder / name, "");
    canvas().finish();

    EXPECT_THAT(readFile(folder / "scene.stats"), StartsWith("client: clientId = 1\n"));
    EXPECT_THAT(readFile(folder / "scene.stats.osg"), StartsWith("Group {"));
}

TEST_F(Diagnostics, AnOlderFileIsEitherReplacedOrReportedAndLeftAsItWas) {
    addRectangle(addPixelCamera(), {0, 0, 10, 10}, red);
    canvas().update(figure);
    const TemporaryFolder folder;
    for (const std::string& path : {folder / "a.osg", folder / "a.dae", folder / "a.unheard-of"}) {
        SCOPED_TRACE(path);
        std::ofstream(path) << "older";
        const auto time = std::filesystem::last_write_time(path);
        client().writeToFile(path, "");
        canvas().finish();

        // Which of these formats has a writer depends on the plugins installed, so either outcome
        // is accepted. If the old text is still there, there must be a report, and the unchanged
        // time shows that the file was not rewritten with the same bytes.
        if (readFile(path) == "older") {
            EXPECT_THAT(takeReportIds(), ElementsAre("KORVAX:KZ:FileNotSaved"));
            EXPECT_EQ(std::filesystem::last_write_time(path), time);
        }
    }
}

TEST_F(Diagnostics, AFileThatFindsNoRoomLeavesTheFormerOne) {
    Camera& camera = addPixelCamera();
    for (int i = 0; i < 500; ++i)
        addRectangle(camera, {0, 0, 10, 10}, red);
    canvas().update(figure);
    // With 16384 bytes for 500 rectangles there are fewer than 33 bytes for each, too few for any
    // of these formats.
    const SmallDisk disk(16 * 1024);
    // The writers of some formats claim success when the disk is full; that of osgt does not.
    const std::vector<std::string> names{"scene.stats", "scene.osg", "scene.osgt", "scene.obj"};
    for (const std::string& name : names)
        std::ofstream(disk / name) << "older";

    for (const std::string& name : names) {
        disk.fill([&] {
            client().writeToFile(disk / name, "");
            // Must stay inside the callback, so that the write has been tried before fill returns.
            canvas().finish();
        });
        const auto reports = takeReports();
        ASSERT_EQ(reports.size(), 1u) << name;
        EXPECT_EQ(reports[0].text, "Cannot write " + disk / name + ": " + disk.getReason());
        EXPECT_EQ(readFile(disk / name), "older");
    }
    // Just the four older files may remain, with no partly written one beside them.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(disk / ""), {}), 4) << "a file was left";
}

TEST(TransformDump, NestsTheMatricesAsTheSceneDoes) {
    const osg::ref_ptr camera = new osg::Camera;
    // OSG multiplies row vectors from the left, so the translation stands in the last row of the
    // matrix, as {5, 6, 7, 1} in the text expected below.
    camera->addChild(new osg::MatrixTransform(osg::Matrixd::translate(5, 6, 7)));
    std::ostringstream out;
    // The visitor is a temporary that lives until the end of this statement, long enough for the
    // whole traversal.
    camera->accept(*kz::openscenegraph::makeTransformDumpVisitor(out));

    const std::string identity = "{{ 1, 0, 0, 0},{ 0, 1, 0, 0},{ 0, 0, 1, 0},{ 0, 0, 0, 1}}\n";
    EXPECT_EQ(out.str(), "apply(osg::Camera) \nprojection = " + identity + "view = " + identity +
                             "{\napply(osg::MatrixTransform) \n"
                             "matrix = {{ 1, 0, 0, 0},{ 0, 1, 0, 0},{ 0, 0, 1, 0},{ 5, 6, 7, 1}}\n{\n}\n}\n");
}

} // namespace
