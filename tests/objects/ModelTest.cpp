/*
 * Draws, measures, picks and prints models read from files through OpenSceneGraph, and checks what
 * happens when a file cannot be used. The same triangle is written out in many formats at the top,
 * so one set of expected bounds and pixels serves them all. Each test writes files into a
 * temporary folder, adds ModelFile nodes to a camera whose data units are pixels, draws, and then
 * looks at pixels, hits or the reports that drawing left. Those reports are taken after each draw,
 * so they belong to the step just made. The strings at namespace scope are built from one another
 * and depend on their order.
 */
#include "kzcore/Exceptions.h"
#include "objects/ModelFile.h"
#include "support/FigureTest.h"
#include "support/Process.h"
#include "vy/Typed.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/TriangleFunctor>
#include <osgDB/WriteFile>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <thread>

namespace {

using namespace graphics::scene;
using namespace test;
using graphics::primitive::world::osg::ModelFile;
using gui_objects::BoundingVolume;
using testing::AllOf;
using testing::ElementsAre;
using testing::Field;

// One triangle in each format, counter-clockwise from +z. The reader of OBJ files takes y to be up.
const std::string obj = "v 10 0 -10\nv 90 0 -10\nv 10 0 -70\nvn 0 1 0\nf 1//1 2//1 3//1\n";
const std::string stl =
    "solid t\nfacet normal 0 0 1\nouter loop\nvertex 10 10 0\nvertex 90 10 0\nvertex 10 70 0\n"
    "endloop\nendfacet\nendsolid t\n";
const std::string ply =
    "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\nproperty float z\n"
    "element face 1\nproperty list uchar int vertex_indices\nend_header\n"
    "10 10 0\n90 10 0\n10 70 0\n3 0 1 2\n";
const std::string osgText = "Geode {\n Geometry {\n PrimitiveSets 1 { DrawArrays TRIANGLES 0 3 }\n"
                            " VertexArray Vec3Array 3 { 10 10 0 90 10 0 10 70 0 }\n"
                            " NormalBinding OVERALL\n NormalArray Vec3Array 1 { 0 0 1 }\n }\n}\n";

// Joins the raw bytes of the values in the machine's own order, which has to be little-endian for
// the binary formats below. The type sets the width: a plain 1 gives four bytes, so narrower
// fields are passed as short{0} or char{3}.
template <class... Values>
std::string bytesOf(Values... values) {
    return (std::string(reinterpret_cast<const char*>(&values), sizeof values) + ...);
}
const std::string corners = bytesOf(10.f, 10.f, 0.f, 90.f, 10.f, 0.f, 10.f, 70.f, 0.f);
// 80 bytes of header, the count of triangles, a normal, three corners and a two-byte field: 80 + 4
// + 12 + 36 + 2 = 134 bytes. The blank header also keeps the file from starting with "solid", as
// the text form does.
const std::string binaryStl = std::string(80, ' ') + bytesOf(1, 0.f, 0.f, 1.f) + corners + bytesOf(short{0});
// The first 16 characters of the text, "ply", a line break and "format ascii", are replaced. The
// rest of its header is reused up to the first corner, so the two forms describe the same
// elements.
const std::string binaryPly = "ply\nformat binary_little_endian" + ply.substr(16, ply.find("10 10") - 16) +
                              corners + bytesOf(char{3}, 0, 1, 2);

/// Each name ends in the format's extension.
const std::map<std::string, std::string> triangles = {{"obj", obj},
                                                      {"stl", stl},
                                                      {"ply", ply},
                                                      {"osg", osgText},
                                                      {"binary_stl", binaryStl},
                                                      {"binary_ply", binaryPly}};
// The box around (10, 10, 0), (90, 10, 0) and (10, 70, 0). In the OBJ text y is up, so (x, y, z)
// there is read as (x, -z, y): 10 0 -70 becomes 10 70 0.
const BoundingVolume triangleBounds{{10, 10, 0}, {90, 70, 0}};

template <class... Values>
std::string bigEndianBytesOf(Values... values) {
    // Reverses each group of four bytes, so all values must be four bytes wide. Fields of 16 bits
    // go through shorts() instead.
    std::string bytes = bytesOf(values...);
    for (auto value = bytes.begin(); value != bytes.end(); value += 4)
        std::reverse(value, value + 4);
    return bytes;
}
/// An IFF chunk, whose length is big-endian and whose contents are padded to an even length.
std::string chunk(const std::string& tag, std::string contents) {
    contents.resize(contents.size() + contents.size() % 2);
    // The cast gives the length the four bytes that the reversal needs; a std::size_t would
    // usually add eight.
    return tag + bigEndianBytesOf(static_cast<std::uint32_t>(contents.size())) + contents;
}
// Shifts put the high byte first whatever the machine's order: 14 becomes 00 0E.
std::string shorts(std::initializer_list<std::uint16_t> values) {
    std::string bytes;
    for (const std::uint16_t value : values)
        bytes += {static_cast<char>(value >> 8), static_cast<char>(value & 0xFF)};
    return bytes;
}
/// LightWave's y is up, and its z points away from the viewer.
const std::string lwo = [] {
    using namespace std::string_literals;
    // With y up and z pointing away, the corner 10 0 70 is read as 10 70 0, which gives the same
    // triangle as the other formats.
    const std::string points = bigEndianBytesOf(10.f, 0.f, 10.f, 90.f, 0.f, 10.f, 10.f, 0.f, 70.f);
    // The s suffix keeps the zero bytes inside the literal, which would otherwise end at the first
    // one. The 14 is the length of what follows it: three floats of four bytes and a two-byte
    // field.
    const std::string surface =
        "Default\0\0\0"s + "COLR" + shorts({14}) + bigEndianBytesOf(1.f, 0.f, 0.f) + shorts({0});
    // Each length is computed from finished contents, so FORM, which wraps the others, is built
    // last.
    return chunk("FORM", "LWO2" + chunk("TAGS", "Default\0"s) + chunk("LAYR", std::string(18, '\0')) +
                             chunk("PNTS", points) + chunk("POLS", "FACE" + shorts({3, 0, 1, 2})) +
                             chunk("PTAG", "SURF" + shorts({0, 0})) + chunk("SURF", surface));
}();
const std::string ac =
    "AC3Db\nMATERIAL \"\" rgb 1 0 0 amb 0.2 0.2 0.2 emis 0 0 0 spec 0.5 0.5 0.5 shi 10 trans 0\n"
    "OBJECT world\nkids 1\nOBJECT poly\nnumvert 3\n10 10 0\n90 10 0\n10 70 0\nnumsurf 1\n"
    "SURF 0x10\nmat 0\nrefs 3\n0 0 0\n1 0 0\n2 0 0\nkids 0\n";
// The -1 closes the face, here and in the VRML text.
const std::string inventor =
    "#Inventor V2.1 ascii\nSeparator {\n Coordinate3 { point [ 10 10 0, 90 10 0, 10 70 0 ] }\n"
    " IndexedFaceSet { coordIndex [ 0, 1, 2, -1 ] }\n}\n";
const std::string vrml =
    "#VRML V2.0 utf8\nShape {\n geometry IndexedFaceSet {\n"
    "  coord Coordinate { point [ 10 10 0, 90 10 0, 10 70 0 ] }\n  coordIndex [ 0, 1, 2, -1 ]\n"
    " }\n}\n";
// Z_UP is needed because COLLADA takes y to be up when nothing is said, and the corners would then
// be turned.
const std::string collada =
    "<?xml version=\"1.0\"?>\n<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" "
    "version=\"1.4.1\">\n"
    " <asset><up_axis>Z_UP</up_axis></asset>\n <library_geometries><geometry id=\"g\"><mesh>\n"
    "  <source id=\"p\"><float_array id=\"a\" count=\"9\">10 10 0 90 10 0 10 70 0</float_array>\n"
    "   <technique_common><accessor source=\"#a\" count=\"3\" stride=\"3\"><param name=\"X\" type=\"float\"/>"
    "<param name=\"Y\" type=\"float\"/><param name=\"Z\" type=\"float\"/></accessor></technique_common>\n"
    "  </source>\n  <vertices id=\"v\"><input semantic=\"POSITION\" source=\"#p\"/></vertices>\n"
    "  <triangles count=\"1\"><input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/><p>0 1 "
    "2</p></triangles>\n"
    " </mesh></geometry></library_geometries>\n"
    " <library_visual_scenes><visual_scene id=\"s\"><node><instance_geometry "
    "url=\"#g\"/></node></visual_scene>"
    "</library_visual_scenes>\n <scene><instance_visual_scene url=\"#s\"/></scene>\n</COLLADA>\n";

/// The triangle, written by osgDB's writer of the format.
std::string writtenByOsgDB(const std::string& extension) {
    const osg::ref_ptr geometry = new osg::Geometry;
    const osg::Vec3 corners[] = {{10, 10, 0}, {90, 10, 0}, {10, 70, 0}}, normal{0, 0, 1};
    geometry->setVertexArray(new osg::Vec3Array(std::begin(corners), std::end(corners)));
    // One normal serves the whole triangle, hence BIND_OVERALL and an array of one.
    geometry->setNormalArray(new osg::Vec3Array(1, &normal), osg::Array::BIND_OVERALL);
    geometry->addPrimitiveSet(new osg::DrawArrays(GL_TRIANGLES, 0, 3));
    const osg::ref_ptr geode = new osg::Geode;
    geode->addDrawable(geometry);
    // The folder lives until the function returns, so the file is read back while it still exists.
    const TemporaryFolder folder;
    const std::string path = folder / "triangle." + extension;
    // Throwing here makes a missing writer show up as such, and not as an empty model later.
    if (!osgDB::writeNodeFile(*geode, path))
        throw std::runtime_error("osgDB cannot write " + extension);
    return readFile(path);
}

/// The triangle in the formats that are read, but for those that osgDB writes.
const std::map<std::string, std::string> triangleTexts{
    {"obj", obj}, {"stl", stl}, {"ply", ply},     {"osg", osgText}, {"lwo", lwo},
    {"lw", lwo},  {"ac", ac},   {"iv", inventor}, {"wrl", vrml},    {"dae", collada}};
// The formats named here have no text in triangleTexts, so EveryFormat lets osgDB write them.
// Adding a text above adds its format to the tests, while an extension added to this list needs a
// writer.
const std::vector<std::string> readFormats = [] {
    std::vector<std::string> extensions{"osgt", "osgx", "ive", "3ds", "dxf", "flt"};
    for (const auto& [extension, contents] : triangleTexts)
        extensions.push_back(extension);
    return extensions;
}();

// Counts triangles however the reader stored them: TriangleFunctor breaks strips, fans and
// polygons into triangles and calls Count for each. Every drawable gets a fresh counter, and the
// visitor adds them up over all children.
int countTriangles(osg::Node& model) {
    struct Count {
        void operator()(const osg::Vec3&, const osg::Vec3&, const osg::Vec3&) { ++triangles; }
        int triangles = 0;
    };
    struct Visitor : osg::NodeVisitor {
        Visitor() : NodeVisitor(TRAVERSE_ALL_CHILDREN) {}
        void apply(osg::Drawable& drawable) override {
            osg::TriangleFunctor<Count> count;
            drawable.accept(count);
            triangles += count.triangles;
        }
        int triangles = 0;
    } visitor;
    model.accept(visitor);
    return visitor.triangles;
}

/// The most that this process has held at once.
std::size_t peakMemory() {
    // ru_maxrss is a high-water mark, in kilobytes on Linux. It does not fall when memory is
    // freed, so the difference of two calls is the growth beyond the earlier peak.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    constexpr std::size_t bytesPerUnit = 1024;
    return static_cast<std::size_t>(usage.ru_maxrss) * bytesPerUnit;
}

class ModelTest : public FigureTest {
protected:
    ModelTest() { camera.setDepthSort(true); }

    // The stream is a temporary that closes at the end of its statement, so the file is complete
    // before its path is returned. Binary mode keeps the bytes as they are.
    std::string write(const std::string& name, const std::string& contents) {
        std::ofstream(folder / name, std::ios::binary) << contents;
        return folder / name;
    }

    // Succeeds even for a file that cannot be read: the trouble shows when the model is drawn,
    // measured or asked for its node. The opaque red is what the pixel checks expect.
    ModelFile& addModel(const std::string& path) {
        return dynamic_cast<ModelFile&>(addObject(
            camera, "ModelFile", {{"FileName", makeString(path)}, {"Color", makeNumbers({1, 0, 0})}}));
    }

    // GoogleTest makes a new fixture for each test, so tests can use the same file names without
    // meeting.
    const TemporaryFolder folder;
    Camera& camera = addPixelCamera();
};

class ModelFormat : public ModelTest, public testing::WithParamInterface<std::string> {
protected:
    const std::string& contents() const { return triangles.at(GetParam()); }
    // The last three letters, so "binary_stl" gives ".stl" and both forms of a format go to the
    // same reader. A name shorter than three letters would throw.
    const std::string extension = '.' + GetParam().substr(GetParam().size() - 3);
};

TEST_P(ModelFormat, IsMeasuredLitPaintedAndHit) {
    ModelFile& model = addModel(write("triangle" + extension, contents()));
    EXPECT_EQ(model.GetCoordinateExtents(), triangleBounds);
    EXPECT_EQ(draw().at(20, 20), red);

    // The light falls at 60 degrees: 0.3 of ambient, and half of 0.6 of diffuse.
    model.setSpecularStrength(0, ClientEnum::Public);
    // (√3, 0, 1) has length 2, so its cosine with the normal +z is 1/2. With the highlight off,
    // red is (0.3 + 0.6 × 0.5) × 255 = 153.
    camera.add<LightSource>().setPosition({std::sqrt(3), 0, 1});
    const Color4b lit{153, 0, 0};
    EXPECT_THAT(draw().at(20, 20), IsNearColor(lit, 1));
    EXPECT_THAT(draw({.flip = true}).at(20, 20), IsNearColor(lit, 1));
    EXPECT_THAT(canvas().printToImage().at(20, 20), IsNearColor(lit, 1));

    EXPECT_EQ(canvas().hitTest({20, 20, 20, 20}).node, &model);
    // (80, 60) lies inside the model's box but outside the triangle, whose slanted edge is at y =
    // 17.5 for x = 80. A test against the box alone would hit here.
    EXPECT_EQ(canvas().hitTest({80, 60, 80, 60}).node, nullptr);
    model.setPickableParts(PickableParts::None);
    // Nothing is drawn in between, so the canvas has to be told of the change before it is asked
    // again.
    canvas().update(figure);
    EXPECT_EQ(canvas().hitTest({20, 20, 20, 20}).node, nullptr);
}

TEST_P(ModelFormat, AMissingEmptyOrTruncatedFileIsReportedAndTheRestIsDrawn) {
    addRectangle(camera, {0, 0, 5, 5}, blue);
    // The last cut takes 14 bytes, which reaches into the data of each format: the OBJ face is
    // left as "f 1", and binary STL loses its last corner and the two bytes after it.
    for (const std::string& path :
         {folder / "missing" + extension, write("empty" + extension, ""),
          write("half" + extension, contents().substr(0, contents().size() / 2)),
          write("most" + extension, contents().substr(0, contents().size() - 14))}) {
        SCOPED_TRACE(path);
        ModelFile& model = addModel(path);
        EXPECT_EQ(inkBounds(draw()), Rectangle2i(0, 0, 5, 5));
        // Models of earlier rounds stay in the camera, so a single entry also shows that a bad
        // file is not reported again at the next draw.
        EXPECT_THAT(takeReportedProperties(), ElementsAre("FileName"));
        EXPECT_THROW(model.GetCoordinateExtents(), kz::MsgException);
    }
}

// The names become part of the test names, which may hold only letters, digits and underscores.
// Each must also be a key of triangles, or at() throws.
INSTANTIATE_TEST_SUITE_P(All, ModelFormat,
                         testing::Values("obj", "stl", "ply", "osg", "binary_stl", "binary_ply"),
                         [](const auto& info) { return info.param; });

class EveryFormat : public ModelTest, public testing::WithParamInterface<std::string> {
protected:
    const std::string& contents() const { return contents_; }
    const std::string name = "triangle." + GetParam();

private:
    // Prefers the text written by hand and otherwise asks osgDB for one. As a member it is made
    // anew for each test.
    const std::string contents_ =
        triangleTexts.contains(GetParam()) ? triangleTexts.at(GetParam()) : writtenByOsgDB(GetParam());
};

TEST_P(EveryFormat, IsReadWholeOrRefused) {
    // The count from the whole file is what the cut files are measured against.
    const int triangles = countTriangles(*addModel(write(name, contents())).getNode());
    EXPECT_GT(triangles, 0);

    // What is lost may be only the end that the format marks.
    for (const int percent : {10, 50, 90}) {
        SCOPED_TRACE(percent);
        ModelFile& model = addModel(
            write(std::to_string(percent) + name, contents().substr(0, contents().size() * percent / 100)));
        draw();
        // Two outcomes are accepted: no report and every triangle present, or one report against
        // FileName. A model with some triangles missing and no report is the failure looked for.
        if (const std::vector<std::string> reported = takeReportedProperties(); reported.empty())
            EXPECT_EQ(countTriangles(*model.getNode()), triangles) << "read in part";
        else
            EXPECT_THAT(reported, ElementsAre("FileName"));
    }
}

TEST_P(EveryFormat, AHugeFileIsRefusedQuicklyAndInLittleMemory) {
    // 2 GiB, all of which reads as zeros.
    constexpr std::uintmax_t nothingSize = 2ull << 30;
    const std::string nothing = folder / "nothing." + GetParam();
    std::ofstream{nothing};
    std::filesystem::resize_file(nothing, nothingSize); // holds no blocks on the disk

    // A text's first line and then one that never ends, written without holding it in memory.
    constexpr std::size_t lineSize = 64 << 20, pieceSize = 1 << 20;
    const std::string line = folder / "line." + GetParam();
    // A zero byte marks a format as binary. Those have no lines, so the second file is neither
    // written nor tried for them.
    const bool isText = contents().find('\0') == std::string::npos;
    if (isText) {
        std::ofstream out(line, std::ios::binary);
        // Keeping the first line lets a reader that looks for a signature there go on to the
        // endless line. Without a line break, npos + 1 wraps to 0 and nothing is copied.
        out << contents().substr(0, contents().find('\n') + 1);
        for (const std::string piece(pieceSize, 'x'); out.tellp() < std::streamoff{lineSize};)
            out << piece;
    }

    for (const auto& [path, size] : {std::pair{nothing, nothingSize}, {line, std::uintmax_t{lineSize}}}) {
        SCOPED_TRACE(path);
        if (path == line && !isText)
            continue;
        // Taken just before the model is added, so that the growth measured is that of reading
        // this file.
        const std::size_t memoryBefore = peakMemory();
        const auto start = std::chrono::steady_clock::now();
        addModel(path);
        draw();
        EXPECT_THAT(takeReportedProperties(), ElementsAre("FileName"));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        // The limits are 512 MiB for the file of zeros and 16 MiB for the long line, so a reader
        // that loads the file whole goes beyond them.
        EXPECT_LT(peakMemory() - memoryBefore, size / 4);
    }
}

INSTANTIATE_TEST_SUITE_P(All, EveryFormat, testing::ValuesIn(readFormats),
                         [](const auto& info) { return info.param; });

TEST_F(ModelTest, FilesOfWhatTheReadersCannotBeTrustedWithAreNotRead) {
    const std::string triangle = write("triangle.obj", obj);
    // --keep leaves triangle.obj in place, which the name ending in ".2.scale" below still refers
    // to.
    ASSERT_EQ(runCommand("gzip --keep " + triangle).exitCode, 0);
    // The contents are a good triangle in each case, so a refusal can come only from how the name
    // ends. OpenSceneGraph can take an ending such as ".2.scale" as an instruction to scale the
    // file named before it.
    for (const std::string& path :
         {write("triangle.osgb", writtenByOsgDB("osgb")),
          write("triangle.3dc", "10 10 0\n90 10 0\n10 70 0\n"), triangle + ".gz", triangle + ".2.scale"}) {
        SCOPED_TRACE(path);
        addModel(path);
        draw();
        EXPECT_THAT(takeReportedProperties(), ElementsAre("FileName"));
    }
}

TEST_F(ModelTest, ANameThatIsNoRegularFileIsRefusedAtOnce) {
    const std::string fifo = folder / "fifo.obj";
    ASSERT_EQ(mkfifo(fifo.c_str(), S_IRUSR | S_IWUSR), 0);
    // Were the FIFO opened, it would be given a whole model each time, and would be closed after it.
    std::signal(SIGPIPE, SIG_IGN);
    // Shared by two threads, hence atomic. SIGPIPE is ignored above because a write to a pipe
    // whose reader has gone would otherwise end the process.
    std::atomic_bool done = false;
    // Opening a FIFO for writing waits for a reader, so this thread stands still unless something
    // opens the other end.
    std::thread writer([&] {
        while (!done)
            std::ofstream(fifo) << obj;
    });
    std::filesystem::create_directory(folder / "folder.obj");

    for (const std::string& path : {fifo, folder / "folder.obj"}) {
        SCOPED_TRACE(path);
        addModel(path);
        draw();
        EXPECT_THAT(takeReportedProperties(), ElementsAre("FileName"));
    }

    // The order matters: the flag is set first, so that once the open below releases the writer it
    // finishes its write and leaves the loop. O_NONBLOCK keeps that open from waiting itself, and
    // the reader is closed after the join so that the write still has a receiver.
    done = true;
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK); // lets the writer's last open return
    writer.join();
    close(reader);
}

TEST_F(ModelTest, WhatAReaderThrowsIsReportedAgainstTheFileName) {
    addModel(write("blank.dxf", "0\n \n0\nEOF\n")); // the reader throws std::out_of_range at the blank
    draw();
    EXPECT_THAT(takeReportedProperties(), ElementsAre("FileName"));
}

TEST_F(ModelTest, ARefusalSaysWhatIsWrongWithTheFile) {
    // Opening it would wait for a writer for ever, so a test that hangs here means the name was
    // not checked first.
    const std::string fifo = folder / "fifo.obj"; // no writer: it is never opened
    ASSERT_EQ(mkfifo(fifo.c_str(), S_IRUSR | S_IWUSR), 0);
    std::filesystem::create_directory(folder / "folder.obj");
    // The first child is a good triangle and the second refers to a script that does exist, so
    // neither a broken scene nor a missing file can explain the refusal.
    const std::string refersToAScript = "Group {\n num_children 2\n" + osgText +
                                        "ProxyNode {\n FileNameList 1 { \"" + write("script.lua", "") +
                                        "\" }\n num_children 0\n}\n}\n";
    for (const auto& [path, reason] : {
             std::pair{folder / "missing.obj", "there is no file of that name"},
             {fifo, "the name is that of a pipe"},
             {folder / "folder.obj", "the name is that of a folder"},
             {write("triangle.3dc", obj), "files ending in \".3dc\" are not read"},
             {write("triangle", obj), "the name has no extension to tell the format"},
             {write("empty.obj", ""), "the file is empty"},
             {write("half.stl", stl.substr(0, stl.size() / 2)), "the file ends before its model does"},
             {write("blank.dxf", "0\n \n0\nEOF\n"), "its reader failed on it"},
             {write("script.osg", refersToAScript),
              "it asks for a file that is not read, a script or a download"},
         }) {
        SCOPED_TRACE(path);
        addModel(path);
        draw();
        // Exactly one report is expected, and its text must hold the reason between a colon and a
        // full stop.
        EXPECT_THAT(takeReports(),
                    ElementsAre(AllOf(Field(&services::Report::property, "FileName"),
                                      Field(&services::Report::text,
                                            testing::HasSubstr(std::string(": ") + reason + ". ")))));
    }
}

TEST_F(ModelTest, WholeFilesThatEndUnlikeMostAreRead) {
    // Three endings that could be taken for a cut file: lines closed by carriage returns alone, an
    // STL without its last line, and a face of two corners, which adds no triangle and leaves the
    // bounds as they were.
    std::string mac = obj;
    std::ranges::replace(mac, '\n', '\r');
    const std::string noEndSolid = stl.substr(0, stl.find("endsolid"));
    const std::string degenerateLastFace = obj + "f 1//1 2//1\n";
    for (const auto& [name, contents] :
         {std::pair{"mac.obj", mac}, {"noend.stl", noEndSolid}, {"degenerate.obj", degenerateLastFace}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(addModel(write(name, contents)).GetCoordinateExtents(), triangleBounds);
        draw();
        EXPECT_THAT(takeReportIds(), testing::IsEmpty());
    }
}

TEST_F(ModelTest, IsBlendedOnceAndInItsPlaceAmongOtherGlass) {
    // Blue glass in front of the left part of the triangle, so (20, 20) lies under both and (40,
    // 20) under the model alone.
    addRectangle(camera, {0, 0, 30, 100}, {0, 0, 255, 128}, 10);
    setProperty(addModel(write("triangle.osg", osgText)), "Color", makeNumbers({1, 0, 0, 0.5}));
    for (const auto method : {TransparencyMethod::ObjectSort, TransparencyMethod::DepthPeeling}) {
        camera.setTransparencyMethod(method);
        const gui_objects::Image image = draw();
        // Half red over white gives 255, 128, 128. Blending it twice would leave about 64 in green
        // and blue.
        EXPECT_THAT(image.at(40, 20), IsNearColor(Color4b{255, 128, 128}, 2));
        // Half blue over that gives 127, 64, 191. The other order, red over blue, would give about
        // 191, 64, 127, so the pixel tells which one lies in front.
        EXPECT_THAT(image.at(20, 20), IsNearColor(Color4b{127, 64, 191}, 2));
    }
}

TEST_F(ModelTest, StrengthsAreClampedAndTheExponentIsOpenGLsShininess) {
    ModelFile& model = addModel(write("triangle.osg", osgText));
    camera.setAmbientLightColor({100, 100, 100});
    // The light falls at 60 degrees and the view is along z, so the halfway vector is at 30 degrees.
    camera.add<LightSource>().setPosition({std::sqrt(3), 0, 1});
    // cos² of 30 degrees is 0.75, so the tenth power is 0.75⁵, about 0.237, and the highlight is
    // 60 of 255.
    const auto highlight = static_cast<std::uint8_t>(255 * std::pow(std::cos(M_PI / 6), 10));

    // Ambient 1.5 clamps to 1 and gives the light's 100 where 150 would mean no clamping, and the
    // strengths of -1 clamp to 0. Reflectance 1 gives the highlight the light's white, and 0 the
    // model's red. OpenGL takes no shininess above 128, and at 128 the highlight is 0.75⁶⁴ of
    // full, which is black.
    const struct {
        const char* what;
        float ambient, diffuse, specular, exponent, reflectance;
        Color4b expected;
    } cases[] = {
        {"out of range", 1.5, -1, -1, 10, 1, {100, 0, 0}},
        {"white highlight", 0, 0, 1, 10, 1, {highlight, highlight, highlight}},
        {"red highlight", 0, 0, 1, 10, 0, {highlight, 0, 0}},
        {"exponent beyond OpenGL's", 0, 0, 1, 200, 1, {0, 0, 0}},
    };
    // One model goes through all cases, so each sets all five values and inherits none from the
    // case before.
    for (const auto& [what, ambient, diffuse, specular, exponent, reflectance, expected] : cases) {
        SCOPED_TRACE(what);
        model.setAmbientStrength(ambient, ClientEnum::Public);
        model.setDiffuseStrength(diffuse, ClientEnum::Public);
        model.setSpecularStrength(specular, ClientEnum::Public);
        model.setSpecularExponent(exponent, ClientEnum::Public);
        model.setSpecularColorReflectance(reflectance, ClientEnum::Public);
        EXPECT_THAT(draw().at(20, 20), IsNearColor(expected, 2));
        EXPECT_THAT(canvas().printToImage().at(20, 20), IsNearColor(expected, 2));
    }
}

TEST_F(ModelTest, TheFileIsReadOnlyWhenTheCacheCannotAnswer) {
    ModelFile& model = addModel(write("a.osg", osgText));
    // Holding a reference keeps the old node alive, so a new one cannot get the same address and
    // the comparisons below mean what they say.
    const osg::ref_ptr<osg::Node> first = model.getNode();
    EXPECT_EQ(model.getNode(), first);
    model.GetCoordinateExtents();
    const osg::ref_ptr<osg::Node> measured = model.getNode();
    EXPECT_NE(measured, first) << "bounds are taken from a reading of their own";
    // The bounds are known by now, so asking again must read nothing and leave the node alone.
    model.GetCoordinateExtents();
    EXPECT_EQ(model.getNode(), measured);
    // A copy does not share its original's node but reads one for itself.
    EXPECT_NE(ModelFile(model).getNode(), measured);
    // Teardown drops the cached node, and the next request reads the file again.
    model.doTeardown();
    EXPECT_THAT(model.getNode(), testing::AllOf(testing::NotNull(), testing::Ne(measured)));

    model.setFileName((folder / "missing.osg").c_str(), ClientEnum::Public);
    // A failure is cached too: the first request throws and the next one gives null without
    // another attempt.
    EXPECT_THROW(model.getNode(), kz::MsgException);
    EXPECT_EQ(model.getNode(), nullptr);
}

TEST_F(ModelTest, AColourIsOneRgbOrRgbaColourAndAnythingElseIsRefusedByName) {
    ModelFile& model = addModel(write("triangle.osg", osgText));
    EXPECT_EQ(draw().at(20, 20), red);
    // The last four rows go wrong in one respect each: a number too many, the type, a third
    // dimension, or no elements at all.
    const std::pair<const char*, ArrayBase> refused[] = {
        {"two numbers", makeNumbers({0, 1})},       {"a word", makeString("blue")},
        {"two colours", vy::zeros<double>({3, 2})}, {"five numbers", makeNumbers({0, 0, 1, 1, 1})},
        {"int8", vy::zeros<std::int8_t>({3, 1})},   {"a page", vy::zeros<double>({1, 1, 3})},
        {"nothing", vy::zeros<double>({0, 0})},
    };
    for (const auto& [what, color] : refused) {
        SCOPED_TRACE(what);
        EXPECT_THROW(setProperty(model, "Color", color), kz::PropertyException);
        // A private set is checked like a public one, and the draw after it shows that the earlier
        // colour is still in force.
        EXPECT_THROW(model.setColor(color.getPtr(), ClientEnum::Private), kz::PropertyException);
        EXPECT_EQ(draw().at(20, 20), red);
    }
    setProperty(model, "Color", makeNumbers({0, 0, 1}));
    EXPECT_EQ(draw().at(20, 20), blue);
    // A colour may also come as components from 0 to 255 with an opacity.
    setProperty(model, "Color", makeColors({{0, 255, 0, 255}}));
    EXPECT_EQ(draw().at(20, 20), green);
}

TEST_F(ModelTest, AnInvisibleModelIsNotRead) {
    // A model counts as unseen in two ways: it is switched off, or its colour has an opacity of 0.
    // Both name a missing file, so reading either could only fail.
    addModel(folder / "missing.osg").setVisible(false);
    setProperty(addModel(folder / "missing.osg"), "Color", makeNumbers({1, 0, 0, 0}));
    EXPECT_TRUE(inkBounds(draw()).isEmpty());
}

TEST_F(ModelTest, TransformsGiveTheBoxAroundTheBoundingSphere) {
    ModelFile& model = addModel(write("moved.osg", "MatrixTransform {\n num_children 1\n" + osgText + "}\n"));
    // The triangle's box is 80 by 60 around (50, 40, 0), so its diagonal is 100 and the sphere's
    // radius 50. The box around that sphere runs from 50 - 50 = 0 to 100 in x, from -10 to 90 in y
    // and from -50 to 50 in z. The result is looser than the triangle, hence the warning.
    EXPECT_EQ(model.GetCoordinateExtents(), (BoundingVolume{{0, -10, -50}, {100, 90, 50}}));
    EXPECT_THAT(
        takeReports(),
        ElementsAre(AllOf(Field(&services::Report::identifier, "KORVAX:kzcore:ModelFile:BadBoundingVolume"),
                          Field(&services::Report::severity, services::Severity::Warning))));
}

TEST_F(ModelTest, PeersOnTwoCanvasesLeaveTheModelAndEachOtherAlone) {
    ModelFile& model = addModel(write("triangle.osg", osgText));
    // Gives the first canvas its red model before the colour changes. It is not updated
    // afterwards, so it has to stay red while the second canvas shows blue.
    draw();
    setProperty(model, "Color", makeNumbers({0, 0, 1}));
    kz::ZEPHCanvas other(options);
    other.update(figure);

    EXPECT_EQ(other.capture().at(20, 20), blue);
    EXPECT_EQ(canvas().capture().at(20, 20), red);
    // The colour must not be written into the node that the canvases have in common.
    EXPECT_EQ(model.getNode()->getStateSet(), nullptr);
}

TEST_F(ModelTest, AHostileNameOrReferenceRunsNothing) {
    // A command that did run would create "pwned" in the current folder, so that folder is made
    // the temporary one, where the check below looks.
    std::filesystem::current_path(folder / "");
    const std::string script = write("script.lua", "io.open('pwned', 'w'):close()");
    // The file's own name holds a shell command, which would run if the name were pasted into a
    // command line to unpack the archive.
    const std::string archive = write("a;touch pwned;.tgz", "x");
    const auto referringTo = [](const std::string& name) {
        // The triangle beside the reference is good, so an empty picture shows that the whole file
        // is refused, and not just the reference.
        return "Group {\n num_children 2\n" + osgText + "ProxyNode {\n FileNameList 1 { \"" + name +
               "\" }\n num_children 0\n}\n}\n";
    };
    for (const std::string& path : {script, archive, write("script.osg", referringTo(script)),
                                    write("archive.osg", referringTo(archive)),
                                    write("remote.osg", referringTo("http://127.0.0.1:9/model.osg"))}) {
        SCOPED_TRACE(path);
        addModel(path);
        EXPECT_TRUE(inkBounds(draw()).isEmpty());
        EXPECT_THAT(takeReportedProperties(), ElementsAre("FileName"));
        EXPECT_FALSE(std::filesystem::exists("pwned"));
    }
    // The current folder belongs to the whole process, so it is moved out of the temporary one
    // before the next test.
    std::filesystem::current_path("/");
}

} // namespace
