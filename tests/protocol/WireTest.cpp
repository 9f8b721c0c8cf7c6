/*
 * Checks the text form in which commands and events travel. Sample lists pair each record with its
 * exact text; the fixture writes the records, reads them back through the registries and compares
 * texts, first one by one and then from a single stream. Further tests feed in cut or false text,
 * whole subtrees and node text that would be costly to follow. Many of them put a second command
 * behind the text under test, because a reader that stops too early or too late spoils whatever
 * comes next.
 */
#include "protocol/Commands.h"
#include "protocol/Events.h"
#include "support/Process.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/MatrixTransform>

#include <gmock/gmock.h>

#include <fstream>

namespace {

using namespace kz::openscenegraph;
using gui_objects::Color4b;
using gui_objects::Point3d;
using gui_objects::Rectangle2i;
using gui_objects::scene_server::RenderingHints;
using gui_objects::scene_server::RenderMode;

const Cookie a(2), b(3), c(255);

template <class Record>
std::string textOf(const Record& record) {
    std::ostringstream out;
    record.serialize(out);
    return out.str();
}

template <class Family>
struct Sample {
    // Takes the concrete pointer type, so the shared pointer deletes the record as what it is and
    // the lists can mix types.
    template <class Record>
    Sample(Record* record, std::string text) : record(record), text(std::move(text)) {}

    // Shared and not unique, because the samples are returned in initializer lists, whose elements
    // are copied.
    std::shared_ptr<Family> record;
    std::string text;
};

// The modifiers 4 are passed before the second point but written after it, so the text ends in 30,
// 40, 4.
UI_EventRecord pointerRecord() {
    UI_EventRecord record;
    record.initializeButtonDown(1, 10, -20, 4, true, 30, 40);
    return record;
}

UI_EventRecord keyRecord() {
    UI_EventRecord record;
    record.initializeKeyUp(65, 97, 2);
    return record;
}

std::unique_ptr<gui_objects::CData> onePixel() {
    auto image = std::make_unique<gui_objects::CData>(1, 1);
    // Only the middle byte is set, so the expected 0 200 0 shows that the bytes keep their order.
    image->getData()[1] = 200;
    return image;
}

/// A group peer's top node, which holds its attach node below a sibling.
GroupNodes groupPeer() {
    const osg::ref_ptr top = new osg::Group, attach = new osg::Group;
    // The sibling puts the attach node at index 1, so a reader that simply took the first child
    // would be noticed.
    top->addChild(new osg::Node);
    top->addChild(attach);
    return {top, attach};
}

// Each text starts with the number of the type, followed by the fields on lines of their own. The
// values sit where a reader is likely to slip: names with spaces at both ends, empty strings, the
// largest integers. A color is written as raw bytes, and one of them equals the newline that ends
// a field. UTF-16 text is written as its length and decimal code units, so two characters give "2
// 72 65533".
std::vector<Sample<kz::Command>> commandSamples() {
    const std::string node = "Node {\n  nodeMask 0xffffffff\n  cullingActive TRUE\n}\n";
    const std::string group = "Group {\n  nodeMask 0xffffffff\n  cullingActive TRUE\n}\n";
    // A node that the command holds as well is written as shared.
    const std::string sharedGroup =
        "Group {\n  UniqueID Group_0\n  nodeMask 0xffffffff\n  cullingActive TRUE\n}\n";
    const std::string peerTop = "Group {\n  nodeMask 0xffffffff\n  cullingActive TRUE\n  num_children 2\n"
                                "  Node {\n    nodeMask 0xffffffff\n    cullingActive TRUE\n  }\n"
                                "  Group {\n    UniqueID Group_0\n    nodeMask 0xffffffff\n"
                                "    cullingActive TRUE\n  }\n}\n";
    const osg::ref_ptr<osg::Node> both = new osg::Group;
    // An attach node below the top is not written twice. After the top come the number of steps
    // down to it and the child index of each step: groupPeer() gives 1 and 1, and a top that is
    // its own attach node gives 0 steps. If the attach node cannot be reached from the top, -1 is
    // written and the node itself follows.
    return {
        {new CreateNodeCommand(a, new osg::Node), "3\n2\n" + node},
        {new CreateNodeCommand(a, nullptr), "3\n2\n{}\n"},
        {new CreateGroupCommand(a, groupPeer()), "4\n2\n" + peerTop + "1\n1\n"},
        {new CreateGroupCommand(a, {both, both}), "4\n2\n" + sharedGroup + "0\n"},
        {new CreateGroupCommand(a, {nullptr, new osg::Group}), "4\n2\n{}\n-1\n" + group},
        {new InsertChildCommand(a, b, 0), "5\n2\n3\n0\n"},
        {new ReplaceChildCommand(a, b, c), "6\n2\n3\n255\n"},
        {new ReparentChildrenCommand(a, b), "7\n2\n3\n"},
        {new RemoveChildCommand(Cookie(-1), Cookie(INT64_MAX)), "8\n-1\n9223372036854775807\n"},
        {new WriteToFileCommand(" my scene.osg ", ""), "9\n my scene.osg \n\n"},
        {new WriteToFileCommand("", "precision 17"), "9\n\nprecision 17\n"},
        {new IsViewportValidCommand(a), "10\n2\n"},
        {new GetCDataCommand(true, a), "11\n1\n2\n"},
        {new PrintToImageWriterCommand(nullptr, a), "12\n2\n"},
        {new CreateAndRegisterFontCommand(a, u"H\uFFFD", FontWeightType::Bold, FontAngleType::Normal, 10.5),
         "13\n2\n2 72 65533\n1\n0\n10.5\n"},
        {new CreateAndRegisterFontCommand(a, u"", FontWeightType::Normal, FontAngleType::Italic, 9),
         "13\n2\n0\n0\n1\n9\n"},
        {new SetFontCommand(a, b), "14\n2\n3\n"},
        {new ReleaseFontCommand(a), "15\n2\n"},
        {new PerformHittestCommand(Rectangle2i(-1, 2, 3, 4), a), "16\n-1\n2\n3\n4\n2\n"},
        {new RequestAcknowledgeCommand(a), "17\n2\n"},
        {new TickCommand(-7), "18\n-7\n"},
        {new TockCommand(7), "19\n7\n"},
        {new SetRenderModeCommand(RenderMode::OpenGL), "20\n1\n"},
        {new SetRenderingHintCommand(RenderingHints::GraphicsSmoothing, false), "21\n1\n0\n"},
        {new SetWarningLevelCommand(192), "22\n192\n"},
        {new SetColorCommand(Color4b{'\n', ' ', 255, '\n'}), "23\n\n\n \n\xFF\n\n\n"},
        {new DestroyNodePeerCommand(a), "24\n2\n"},
        {new InsertCameraCommand(a, UINT32_MAX, true), "25\n2\n4294967295\n1\n"},
        {new ReplaceCameraCommand(a, b, true), "26\n2\n3\n1\n"},
        {new ReorderCamerasCommand({c, a}), "27\n2\n255\n2\n"},
        {new CauseExposeCommand(true), "28\n1\n"},
        {new SetEnterExitEnabledCommand(true), "29\n1\n"},
        {new SetCollectStatisticsEnabledCommand(true), "30\n1\n"},
        {new EnableDebugLogCommand("server", true, ""), "31\nserver\n1\n\n"},
        {new TestCmdThrowsBadAllocCommand(5), "32\n5\n"},
    };
}

// Numbers are written with six digits, so 1/3 becomes 0.333333 and does not come back as the same
// value; this is why the tests compare texts and not fields. The log event writes its number of
// lines first, which lets empty and indented lines through unchanged.
std::vector<Sample<kz::Event>> eventSamples() {
    return {
        {new UIEvent(pointerRecord()), "134\n1\n1\n10\n-20\n30\n40\n4\n"},
        {new UIEvent(UI_EventRecord()), "134\n0\n"},
        {new SceneNodeHitEvent(a, {1, 2, 3}, keyRecord()), "135\n2\n1\n2\n3\n6\n65\n97\n2\n"},
        {new SceneNodeEnterEvent(a), "136\n2\n"},
        {new SceneNodeExitEvent(a), "137\n2\n"},
        {new TimerEvent(4, 1.0 / 3), "138\n4\n0.333333\n"},
        {new IsValidEvent(1, a), "139\n1\n2\n"},
        {new PrintCompleteEvent(PrintStatus::Failure, a, onePixel()), "140\n1\n2\n1 1 0 200 0\n"},
        {new PrintCompleteEvent(PrintStatus::Success, a, nullptr), "140\n0\n2\n0 0\n"},
        {new HittestCompleteEvent(a, Cookie(), {1.5, -2, 3e30}), "141\n2\n0\n1.5\n-2\n3e+30\n"},
        {new AcknowledgeEvent(a), "142\n2\n"},
        {new ResizeEvent(Rectangle2i(1, 2, 3, 4)), "143\n1\n2\n3\n4\n"},
        {new ScreenSizeEvent(800, 600, 96), "144\n800\n600\n96\n"},
        {new RenderStatisticsEvent({0.5, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}),
         "145\n0.5\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n"},
        {new DebugLogEvent("drawing", {"two words", "", "  indented"}),
         "146\ndrawing\n3\ntwo words\n\n  indented\n"},
    };
}

class Wire : public testing::Test {
protected:
    // Runs for each test, while the registries are shared by all of them. Registering a type again
    // must not add an entry, or the count in expectRoundTrips would be off.
    Wire() {
        registerCommandTypes();
        registerEventTypes();
    }

    template <class Family>
    static void expectRoundTrips(const std::vector<Sample<Family>>& samples,
                                 const kz::Registry<Family>& registry) {
        std::stringstream all;
        std::set<int> ids;
        for (const auto& [record, text] : samples) {
            EXPECT_EQ(textOf(*record), text);
            EXPECT_EQ(reread(text, registry), text);
            record->serialize(all);
            // The conversion stops at the first newline, so it yields the type number.
            ids.insert(std::stoi(text));
        }
        // Reading the records in a row shows that each takes exactly its own text: one character
        // too few or too many would spoil the next.
        for (const auto& [record, text] : samples) {
            const std::unique_ptr<Family> next = registry.read(all);
            ASSERT_TRUE(next) << text;
            EXPECT_EQ(textOf(*next), text);
        }
        // The end of the stream gives a null record and not an exception.
        EXPECT_FALSE(registry.read(all));
        // Several samples of one type count once, so this fails as soon as a type is registered
        // without having a sample.
        EXPECT_EQ(registry.getFactories().size(), ids.size());
    }

    template <class Family>
    static std::string reread(const std::string& text, const kz::Registry<Family>& registry) {
        std::istringstream in(text);
        const std::unique_ptr<Family> record = registry.read(in);
        return record ? textOf(*record) : "nothing";
    }

    // Wraps the text in a CreateNodeCommand with cookie 2 and puts a TickCommand behind it, which
    // must come out intact even if the node text was refused. In that case the command is still
    // read and its node is null.
    osg::ref_ptr<osg::Node> readNode(const std::string& nodeText) const {
        std::istringstream in("3\n2\n" + nodeText + "18\n7\n");
        // The two variables are initialized from left to right, so command is the first record in
        // the stream.
        const std::unique_ptr<kz::Command> command = commands.read(in), next = commands.read(in);
        EXPECT_EQ(next ? textOf(*next) : "nothing", "18\n7\n") << "after " << nodeText;
        return std::get<1>(dynamic_cast<CreateNodeCommand&>(*command).fields());
    }

    const kz::CommandRegistry& commands = kz::CommandRegistry::getInstance();
    const kz::EventRegistry& events = kz::EventRegistry::getInstance();
};

TEST_F(Wire, EveryCommandComesBackAloneAndInOneStream) {
    expectRoundTrips(commandSamples(), commands);
}

TEST_F(Wire, EveryEventComesBackAloneAndInOneStream) {
    expectRoundTrips(eventSamples(), events);
}

TEST_F(Wire, DamagedTextGivesDefaultsOrNothing) {
    using namespace std::string_literals;
    // Missing fields get defaults, for instance 255 for the last byte of a color. Whether a last
    // number without its newline counts depends on the record: InsertChildCommand keeps its 4,
    // TockCommand turns 12 into 0. A false count does no harm: 4000000000 cookies announced and
    // two present give a list of two. The refused rectangle 5 5 1 1 takes the token behind it
    // along, and both become 0. The color result holds zero bytes and therefore needs the s
    // suffix.
    const std::pair<std::string, std::string> commandCases[] = {
        {"5", "nothing"},
        {"5\n2\n3\n4", "5\n2\n3\n4\n"},
        {"19\n12", "19\n0\n"},
        {"20\n1", "20\n0\n"},
        {"28\n", "28\n0\n"},
        {"23\nr\ng\nb\n", "23\n\0\n\0\n\0\n\xFF\n"s},
        {"9\nname\nunfinished", "9\nname\n\n"},
        {"16\n5\n5\n1\n1\n2\n", "16\n0\n0\n0\n0\n0\n"},
        {"27\n4000000000\n2\n3\n", "27\n2\n2\n3\n"},
        {"13\n2\n4000000000 72 0 105\n", "13\n2\n1 72\n0\n0\n0\n"},
        {"3\n2\nGroup {\n", "3\n2\n{}\n"},
    };
    for (const auto& [text, result] : commandCases)
        EXPECT_EQ(reread(text, commands), result) << text;

    // Enter and hit events that break off at their cookie give nothing, whereas a print event gets
    // cookie 0 and an empty image. An input record with an unusable type becomes type 0, and one
    // with a usable type fills its missing fields with 0. An image that claims 4000000000 by
    // 4000000000 pixels comes back empty, but a log with the same false count keeps the one line
    // it has.
    const std::pair<std::string, std::string> eventCases[] = {
        {"136\n", "nothing"},
        {"135\n2", "nothing"},
        {"134\n4\n", "134\n0\n"},
        {"134\n5", "134\n0\n"},
        {"134\n5\n65\n97\n", "134\n5\n65\n97\n0\n"},
        {"134\n6\n65\n97\n2", "134\n6\n65\n97\n2\n"},
        {"134\n1\n3\n10\n", "134\n1\n3\n10\n0\n0\n0\n0\n"},
        {"140\n1", "140\n1\n0\n0 0\n"},
        {"140\n0\n2\n4000000000 4000000000 1 2 3\n", "140\n0\n2\n0 0\n"},
        {"141\n2\n3\n1\n2", "141\n2\n3\n1\n0\n0\n"},
        {"146\nserver\n4000000000\nline\n", "146\nserver\n1\nline\n"},
    };
    for (const auto& [text, result] : eventCases)
        EXPECT_EQ(reread(text, events), result) << text;
}

TEST_F(Wire, ASubtreeTravelsWholeWhateverItsNamesHold) {
    const osg::ref_ptr top = new osg::MatrixTransform(osg::Matrix::translate(1, 2, 3));
    const osg::ref_ptr geode = new osg::Geode;
    // Braces, a quote and a backslash in the name would mislead a reader that looks for the end of
    // a node by counting braces without regard to strings.
    top->setName("}\"} \\");
    top->addChild(geode);
    geode->addDrawable(osg::createTexturedQuadGeometry({}, {2, 0, 0}, {0, 2, 0}));
    std::ostringstream text;
    wire::write(text, osg::ref_ptr<osg::Node>(top));

    const osg::ref_ptr<osg::Node> copy = readNode(text.str());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getName(), top->getName());
    // The quad spans 0 to 2 in x and y, so its center (1, 1, 0) moved by (1, 2, 3) is (2, 3, 3).
    // The result needs both the matrix and the vertices to have arrived.
    EXPECT_EQ(copy->getBound().center(), osg::Vec3(2, 3, 3));
}

TEST_F(Wire, AGroupsAttachNodeComesBackAsTheNodeInsideItsTop) {
    const auto readGroup = [&](const std::string& text) {
        std::istringstream in(text + "18\n7\n");
        const std::unique_ptr<kz::Command> command = commands.read(in), next = commands.read(in);
        EXPECT_EQ(next ? textOf(*next) : "nothing", "18\n7\n") << "after " << text;
        return std::get<1>(dynamic_cast<CreateGroupCommand&>(*command).fields());
    };
    const GroupNodes peer = readGroup(textOf(CreateGroupCommand(a, groupPeer())));
    ASSERT_TRUE(peer.top);
    // The attach node must be the very object inside the new top and not a second copy, or
    // children added to it would never show up in the tree.
    EXPECT_EQ(peer.attach, peer.top->asGroup()->getChild(1));

    // The text asks for two steps, to child 1 and then to child 0, but the top has no children.
    // The top is kept, the attach node is null, and the command behind it is still read.
    const GroupNodes lost = readGroup("4\n2\nGroup {\n}\n2\n1\n0\n");
    EXPECT_TRUE(lost.top);
    EXPECT_FALSE(lost.attach) << "a way down that leads nowhere";
}

TEST_F(Wire, HostileNodeTextRunsNothingAndAllocatesNothing) {
    const test::TemporaryFolder folder;
    // The script would create the file "ran", so the absence of that file shows that it was not
    // run.
    std::ofstream(folder / "run.lua") << "io.open('" << folder / "ran"
                                      << "', 'w'):close()";
    // The proxy node itself is accepted; naming a file in it must have no effect while it is read.
    EXPECT_TRUE(readNode("ProxyNode { FileNameList 1 { \"" + folder / "run.lua" + "\" } num_children 0 }\n"));
    EXPECT_FALSE(std::filesystem::exists(folder / "ran"));

    // Each count disagrees with the single vertex that follows, and the whole node is refused
    // before an array of the announced size is made.
    for (const std::string count : {"2000000000", "0x7fffffff", "-1"})
        EXPECT_FALSE(readNode("Geode { Geometry { VertexArray Vec3Array " + count + "\n{ 0 0 0 } } }\n"));

    std::string abyss;
    // The braces balance, so it is the depth that gets this refused. A reader that calls itself
    // for each level could run out of stack here.
    for (int level = 0; level < 100'000; ++level)
        abyss += "Group { ";
    EXPECT_FALSE(readNode(abyss + std::string(100'000, '}')));
}

} // namespace
