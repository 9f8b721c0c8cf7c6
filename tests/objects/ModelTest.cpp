#include "kzcore/Exceptions.h"
#include "objects/ModelFile.h"
#include "support/FigureTest.h"
#include "support/Process.h"
#include "vy/Typed.h"

#include <fstream>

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

template <class... Values>
std::string bytesOf(Values... values) {
    return (std::string(reinterpret_cast<const char*>(&values), sizeof values) + ...);
}
const std::string corners = bytesOf(10.f, 10.f, 0.f, 90.f, 10.f, 0.f, 10.f, 70.f, 0.f);
const std::string binaryStl = std::string(80, ' ') + bytesOf(1, 0.f, 0.f, 1.f) + corners + bytesOf(short{0});
const std::string binaryPly = "ply\nformat binary_little_endian" + ply.substr(16, ply.find("10 10") - 16) +
                              corners + bytesOf(char{3}, 0, 1, 2);

/// Each name ends in the format's extension.
const std::map<std::string, std::string> triangles = {{"obj", obj},
                                                      {"stl", stl},
                                                      {"ply", ply},
                                                      {"osg", osgText},
                                                      {"binary_stl", binaryStl},
                                                      {"binary_ply", binaryPly}};
const BoundingVolume triangleBounds{{10, 10, 0}, {90, 70, 0}};

class ModelTest : public FigureTest {
protected:
    ModelTest() { camera.setDepthSort(true); }

    std::string write(const std::string& name, const std::string& contents) {
        std::ofstream(folder / name, std::ios::binary) << contents;
        return folder / name;
    }

    ModelFile& addModel(const std::string& path) {
        return dynamic_cast<ModelFile&>(addObject(
            camera, "ModelFile", {{"FileName", makeString(path)}, {"Color", makeNumbers({1, 0, 0})}}));
    }

    const TemporaryFolder folder;
    Camera& camera = addPixelCamera();
};

class ModelFormat : public ModelTest, public testing::WithParamInterface<std::string> {
protected:
    const std::string& contents() const { return triangles.at(GetParam()); }
    const std::string extension = '.' + GetParam().substr(GetParam().size() - 3);
};

TEST_P(ModelFormat, IsMeasuredLitPaintedAndHit) {
    ModelFile& model = addModel(write("triangle" + extension, contents()));
    EXPECT_EQ(model.GetCoordinateExtents(), triangleBounds);
    EXPECT_EQ(draw().at(20, 20), red);

    // The light falls at 60 degrees: 0.3 of ambient, and half of 0.6 of diffuse.
    model.setSpecularStrength(0, ClientEnum::Public);
    camera.add<LightSource>().setPosition({std::sqrt(3), 0, 1});
    const Color4b lit{153, 0, 0};
    EXPECT_THAT(draw().at(20, 20), IsNearColor(lit, 1));
    EXPECT_THAT(draw({.flip = true}).at(20, 20), IsNearColor(lit, 1));
    EXPECT_THAT(canvas().printToImage().at(20, 20), IsNearColor(lit, 1));

    EXPECT_EQ(canvas().hitTest({20, 20, 20, 20}).node, &model);
    EXPECT_EQ(canvas().hitTest({80, 60, 80, 60}).node, nullptr);
    model.setPickableParts(PickableParts::None);
    canvas().update(figure);
    EXPECT_EQ(canvas().hitTest({20, 20, 20, 20}).node, nullptr);
}

TEST_P(ModelFormat, AMissingEmptyOrTruncatedFileIsReportedAndTheRestIsDrawn) {
    addRectangle(camera, {0, 0, 5, 5}, blue);
    for (const std::string& path :
         {folder / "missing" + extension, write("empty" + extension, ""),
          write("half" + extension, contents().substr(0, contents().size() / 2)),
          write("most" + extension, contents().substr(0, contents().size() - 14))}) {
        SCOPED_TRACE(path);
        ModelFile& model = addModel(path);
        EXPECT_EQ(inkBounds(draw()), Rectangle2i(0, 0, 5, 5));
        EXPECT_THAT(takeReportedProperties(), ElementsAre("FileName"));
        EXPECT_THROW(model.GetCoordinateExtents(), kz::MsgException);
    }
}

INSTANTIATE_TEST_SUITE_P(All, ModelFormat,
                         testing::Values("obj", "stl", "ply", "osg", "binary_stl", "binary_ply"),
                         [](const auto& info) { return info.param; });

TEST_F(ModelTest, IsBlendedOnceAndInItsPlaceAmongOtherGlass) {
    addRectangle(camera, {0, 0, 30, 100}, {0, 0, 255, 128}, 10);
    setProperty(addModel(write("triangle.osg", osgText)), "Color", makeNumbers({1, 0, 0, 0.5}));
    for (const auto method : {TransparencyMethod::ObjectSort, TransparencyMethod::DepthPeeling}) {
        camera.setTransparencyMethod(method);
        const gui_objects::Image image = draw();
        EXPECT_THAT(image.at(40, 20), IsNearColor(Color4b{255, 128, 128}, 2));
        EXPECT_THAT(image.at(20, 20), IsNearColor(Color4b{127, 64, 191}, 2));
    }
}

TEST_F(ModelTest, StrengthsAreClampedAndTheExponentIsOpenGLsShininess) {
    ModelFile& model = addModel(write("triangle.osg", osgText));
    camera.setAmbientLightColor({100, 100, 100});
    // The light falls at 60 degrees and the view is along z, so the halfway vector is at 30 degrees.
    camera.add<LightSource>().setPosition({std::sqrt(3), 0, 1});
    const auto highlight = static_cast<std::uint8_t>(255 * std::pow(std::cos(M_PI / 6), 10));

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
    const osg::ref_ptr<osg::Node> first = model.getNode();
    EXPECT_EQ(model.getNode(), first);
    model.GetCoordinateExtents();
    const osg::ref_ptr<osg::Node> measured = model.getNode();
    EXPECT_NE(measured, first) << "bounds are taken from a reading of their own";
    model.GetCoordinateExtents();
    EXPECT_EQ(model.getNode(), measured);
    EXPECT_NE(ModelFile(model).getNode(), measured);
    model.doTeardown();
    EXPECT_THAT(model.getNode(), testing::AllOf(testing::NotNull(), testing::Ne(measured)));

    model.setFileName((folder / "missing.osg").c_str(), ClientEnum::Public);
    EXPECT_THROW(model.getNode(), kz::MsgException);
    EXPECT_EQ(model.getNode(), nullptr);
}

TEST_F(ModelTest, AColourIsOneRgbOrRgbaColourAndAnythingElseIsRefusedByName) {
    ModelFile& model = addModel(write("triangle.osg", osgText));
    EXPECT_EQ(draw().at(20, 20), red);
    const std::pair<const char*, ArrayBase> refused[] = {
        {"two numbers", makeNumbers({0, 1})},       {"a word", makeString("blue")},
        {"two colours", vy::zeros<double>({3, 2})}, {"five numbers", makeNumbers({0, 0, 1, 1, 1})},
        {"int8", vy::zeros<std::int8_t>({3, 1})},   {"a page", vy::zeros<double>({1, 1, 3})},
        {"nothing", vy::zeros<double>({0, 0})},
    };
    for (const auto& [what, color] : refused) {
        SCOPED_TRACE(what);
        EXPECT_THROW(setProperty(model, "Color", color), kz::PropertyException);
        EXPECT_THROW(model.setColor(color.getPtr(), ClientEnum::Private), kz::PropertyException);
        EXPECT_EQ(draw().at(20, 20), red);
    }
    setProperty(model, "Color", makeNumbers({0, 0, 1}));
    EXPECT_EQ(draw().at(20, 20), blue);
    setProperty(model, "Color", makeColors({{0, 255, 0, 255}}));
    EXPECT_EQ(draw().at(20, 20), green);
}

TEST_F(ModelTest, AnInvisibleModelIsNotRead) {
    addModel(folder / "missing.osg").setVisible(false);
    setProperty(addModel(folder / "missing.osg"), "Color", makeNumbers({1, 0, 0, 0}));
    EXPECT_TRUE(inkBounds(draw()).isEmpty());
}

TEST_F(ModelTest, TransformsGiveTheBoxAroundTheBoundingSphere) {
    ModelFile& model = addModel(write("moved.osg", "MatrixTransform {\n num_children 1\n" + osgText + "}\n"));
    EXPECT_EQ(model.GetCoordinateExtents(), (BoundingVolume{{0, -10, -50}, {100, 90, 50}}));
    EXPECT_THAT(
        takeReports(),
        ElementsAre(AllOf(Field(&services::Report::identifier, "KORVAX:kzcore:ModelFile:BadBoundingVolume"),
                          Field(&services::Report::severity, services::Severity::Warning))));
}

TEST_F(ModelTest, PeersOnTwoCanvasesLeaveTheModelAndEachOtherAlone) {
    ModelFile& model = addModel(write("triangle.osg", osgText));
    draw();
    setProperty(model, "Color", makeNumbers({0, 0, 1}));
    kz::ZEPHCanvas other(options);
    other.update(figure);

    EXPECT_EQ(other.capture().at(20, 20), blue);
    EXPECT_EQ(canvas().capture().at(20, 20), red);
    EXPECT_EQ(model.getNode()->getStateSet(), nullptr);
}

TEST_F(ModelTest, AHostileNameOrReferenceRunsNothing) {
    std::filesystem::current_path(folder / "");
    const std::string script = write("script.lua", "io.open('pwned', 'w'):close()");
    const std::string archive = write("a;touch pwned;.tgz", "x");
    const auto referringTo = [](const std::string& name) {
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
    std::filesystem::current_path("/");
}

} // namespace
