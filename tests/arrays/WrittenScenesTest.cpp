/*
 * Writes one scene to seven file formats, reads each file back through osgDB and adds up the area
 * of its faces, which must come out the same whatever the format. The scene mixes lit, colormapped
 * and textured faces with clip nodes, markers, lines and text. Afterwards a second drawing must
 * agree with the one made before the writing, and the folder may hold just the expected files.
 */
#include "support/FigureTest.h"
#include "support/Process.h"

#include <osg/Geometry>
#include <osg/TriangleFunctor>
#include <osgDB/ReadFile>

#include <set>

namespace {

using namespace graphics::scene;

struct AreaSum {
    void operator()(const osg::Vec3f& a, const osg::Vec3f& b, const osg::Vec3f& c) {
        // The operator ^ is OSG's cross product, and half its length is the triangle's area: legs
        // of 10 and 10 give 100 / 2 = 50.
        area += ((b - a) ^ (c - a)).length() / 2;
    }
    double area = 0;
};

/// Of all the faces in the file.
double areaIn(const std::string& path) {
    struct Visitor : osg::NodeVisitor {
        Visitor() : NodeVisitor(TRAVERSE_ALL_CHILDREN) {}
        // The functor splits faces of any mode into triangles and passes over lines and points.
        // One functor serves all geometries, so the sum runs through the whole file. Transforms
        // above a geometry aren't applied.
        void apply(osg::Geometry& geometry) override { geometry.accept(faces); }
        osg::TriangleFunctor<AreaSum> faces;
    } visitor;
    // A file that can't be read leaves the area at 0, which fails the caller's comparison.
    if (const osg::ref_ptr<osg::Node> scene = osgDB::readRefNodeFile(path))
        scene->accept(visitor);
    return visitor.faces.area;
}

using WrittenScenes = test::FigureTest;

TEST_F(WrittenScenes, EveryFormatGetsAllTheFacesAndTheSceneStaysAsItWas) {
    Camera& camera = addPixelCamera();
    camera.add<LightSource>();
    auto& clip = camera.add<ClipNode>();
    // The rectangle below both clip nodes must still reach the files with its full area of 10 * 10
    // = 100.
    clip.setBox({0, 0, -1}, {95, 95, 1});
    auto& scissor = clip.add<ScissorRectangleClipNode>();
    scissor.setPosition({1, 1, 90, 90});

    const std::vector colors{test::red, test::green, test::blue, test::black};
    auto& lit = test::addRectangle(scissor, {0, 0, 10, 10}, test::black);
    lit.setColors(ColorBinding::Interpolated, colors);
    lit.setNormals(NormalBinding::Discrete, makeVectors({{0, 0, 1}}));
    test::addRectangle(camera.add<DataSpace>(), {20, 0, 40, 10}, test::black)
        .setColormapped({0, 0, 1, 1}, std::make_shared<Texture>(makeColors(colors)));
    test::addRectangle(camera.add<CompositeText>(), {50, 0, 90, 10}, test::black)
        .setTextureMapped({{0, 0}, {0, 1}, {1, 1}, {1, 0}},
                          std::make_shared<Texture>(makeImage(2, 2, colors)));
    auto& markers = camera.add<CompositeMarker>();
    markers.setAnchor(makeVectors({{20, 60}}));
    test::addRectangle(markers, {0, 0, 5, 10}, test::red);

    // The dashed line, the crosses and the label are there to be written too, but the expected
    // area has no share for them.
    auto& line = camera.add<LineStrip>();
    line.setStrip({{0, 30}, {50, 40}, {100, 30}});
    line.setLineWidth(4);
    line.setLineStyle(LineStyle::Dashed);
    auto& crosses = camera.add<Marker>();
    crosses.setVertices({{60, 60}, {70, 70}});
    crosses.setStyle(PrimMarkerStyle::Cross);
    auto& label = camera.add<Text>();
    label.setVertices({{40, 80}});
    label.setStrings({"label"});

    // Taken before the first file is written, as the measure for the drawing after the last.
    const gui_objects::Image before = draw();
    const test::TemporaryFolder folder;
    // The faces add up to 10 * 10 + 20 * 10 + 40 * 10 + 5 * 10 = 750 in each format.
    for (const std::string extension : {"osg", "osgt", "osgb", "osgx", "obj", "stl", "dae"}) {
        const std::string path = folder / ("scene." + extension);
        client().writeToFile(path, "");
        // The file is looked for only after the canvas has finished, as the write goes through its
        // client.
        canvas().finish();
        // Some builds of the COLLADA plugin write nothing, whatever the scene; the user must hear of that.
        if (extension == "dae" && !std::filesystem::exists(path))
            EXPECT_THAT(test::takeReportIds(), testing::Contains("KORVAX:KZ:FileNotSaved"));
        else
            EXPECT_NEAR(areaIn(path), 100 + 200 + 400 + 50, 0.01) << extension;
    }
    EXPECT_TRUE(test::picturesAgree(draw(), before));

    // The materials that the OBJ file names lie beside it, and nothing else is left.
    EXPECT_THAT(test::readFile(folder / "scene.obj"), testing::HasSubstr("\nmtllib scene.mtl\n"));
    // A directory is listed in no fixed order; the set sorts the names for the comparison.
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder / ""))
        names.insert(entry.path().filename());
    // This file may be missing, as allowed above, and erasing a name that isn't there does
    // nothing.
    names.erase("scene.dae");
    EXPECT_THAT(names, testing::ElementsAre("scene.mtl", "scene.obj", "scene.osg", "scene.osgb", "scene.osgt",
                                            "scene.osgx", "scene.stl"));
}

} // namespace
