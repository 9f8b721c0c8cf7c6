/*
 * Checks how volumes of voxels are drawn, hit, reported and reduced. The fixture's camera maps one
 * unit to one pixel and looks at the centre of a cube of 100 units, so expected pixels follow
 * directly from the limits of a volume. The tests add either a single visible voxel, to check
 * places, or a uniform box, to check colours and hits, and then draw, print or hit-test the figure
 * and take the reports. A derived fixture lowers the texture limit that OSG holds for the context,
 * to reach the paths for volumes that are too large.
 */
#include "support/FigureTest.h"
#include "support/Process.h"
#include "vy/Typed.h"

#include <osg/GLExtensions>

namespace {

using namespace graphics::scene;
using namespace test;
using testing::ElementsAre;
using testing::IsEmpty;

class VolumeTest : public FigureTest {
protected:
    // The body may use camera, though it is declared last in the class, because default member
    // initialisers run before it.
    VolumeTest() {
        camera.setDepthSort(true);
        camera.setTransparencyMethod(TransparencyMethod::ObjectSort);
        // The eye stands 1000 from the centre, so the cube from 0 to 100 lies at depths from 950
        // to 1050 when seen along an axis, between the planes at 900 and 1100.
        camera.setProjectionMatrix(Matrix4x4d::createOrthographic(-50, 50, -50, 50, 900, 1100));
        lookFrom({0, -1, 0});
    }

    // Takes a unit vector from the centre towards the eye. With z upwards, {0, -1, 0} shows world
    // x across and z up, while {1, 0, 0} shows world y across.
    void lookFrom(const Vector3d& side) {
        const Point3d centre{50, 50, 50};
        camera.setViewMatrix(Matrix4x4d::createLookAt(centre + side * 1000, centre, {0, 0, 1}));
    }

    /// 10 x 6 x 5 voxels, which the texture pads, each 4 pixels across. Only one is not clear.
    SceneNode& addVoxel(const Point3d& corner, std::size_t x, std::size_t y, std::size_t z, Color4b color) {
        vy::ArrayPtr data = vy::zeros<std::uint8_t>({10, 6, 5});
        // The first index runs fastest: voxel (7, 1, 3) is element 7 + 10 * (1 + 6 * 3) = 197 of
        // 300.
        vy::writableElements<std::uint8_t>(data.get())[x + 10 * (y + 6 * z)] = 255;
        // The clear entries keep the colour's red, green and blue and drop its alpha alone, so a
        // mixture of clear and full differs in opacity and not in hue.
        std::vector<Color4b> transferFunction(256, {color.red, color.green, color.blue, 0});
        transferFunction.back() = color;
        return addObject(camera, "Volume",
                         {{"XLim", makeNumbers({corner.x, corner.x + 40})},
                          {"YLim", makeNumbers({corner.y, corner.y + 24})},
                          {"ZLim", makeNumbers({corner.z, corner.z + 20})},
                          {"Data", std::move(data)},
                          {"TransferFunction", makeColors(transferFunction)}});
    }

    /// Fills the box from 20 to 80 on each axis, which shows from 20 to 80 in x and y.
    SceneNode& addUniform(std::array<std::size_t, 3> size, Color4b color, ParentNode* parent = nullptr) {
        vy::ArrayPtr data = vy::zeros<std::uint8_t>({size[0], size[1], size[2]});
        return addObject(parent ? *parent : camera, "Volume",
                         {{"XLim", makeNumbers({20, 80})},
                          {"YLim", makeNumbers({20, 80})},
                          {"ZLim", makeNumbers({20, 80})},
                          {"Data", std::move(data)},
                          {"TransferFunction", makeColors(std::vector<Color4b>(256, color))}});
    }

    Camera& camera = figure.addCamera();
};

/// Interpolation spreads a voxel to the centres of its neighbours.
Rectangle2i spotAt(int x, int y) {
    // A voxel is 4 pixels wide and its neighbours' centres are 4 pixels from its own, so the spot
    // is 8 across: from 46 to 54 around 50.
    return {x - 4, y - 4, x + 4, y + 4};
}

TEST_F(VolumeTest, AVoxelShowsWhereTheLimitsPutIt) {
    // Half a voxel is added to reach the centre: 20 + 7.5 * 4 = 50, 30 + 1.5 * 4 = 36 and 60 + 3.5
    // * 4 = 74.
    SceneNode& volume = addVoxel({20, 30, 60}, 7, 1, 3, red); // its centre is (50, 36, 74)
    EXPECT_EQ(inkBounds(draw()), spotAt(50, 74));
    lookFrom({1, 0, 0});
    EXPECT_EQ(inkBounds(draw()), spotAt(36, 74));

    volume.setVisible(false);
    EXPECT_TRUE(inkBounds(draw()).isEmpty());
}

TEST_F(VolumeTest, IsBlendedEvenWhenNothingElseIsDrawn) {
    figure.setColor(blue);
    // An opacity of 20 in 255 lets the figure's blue through. Without blending, one of the two
    // channels checked below would be missing.
    addVoxel({20, 30, 60}, 7, 1, 3, {255, 0, 0, 20});
    const Color4b mixed = draw().at(50, 74);
    EXPECT_GT(mixed.red, 30);
    EXPECT_GT(mixed.blue, 30);
}

TEST_F(VolumeTest, TwoVolumesKeepTheirOwnPlaces) {
    addVoxel({0, 30, 10}, 2, 2, 2, red);
    addVoxel({55, 30, 60}, 5, 2, 1, blue);
    const gui_objects::Image image = draw();
    // The voxels' centres are at x = 2.5 * 4 = 10, z = 10 + 2.5 * 4 = 20, and at x = 55 + 5.5 * 4
    // = 77, z = 60 + 1.5 * 4 = 66.
    EXPECT_THAT(image.at(10, 20), IsNearColor(red, 2));
    EXPECT_THAT(image.at(77, 66), IsNearColor(blue, 2));
}

TEST_F(VolumeTest, APrintAHitTestAFileAndARestartLeaveItAsItWas) {
    addVoxel({20, 30, 60}, 7, 1, 3, red);
    const gui_objects::Image before = draw();
    canvas().printToImage();
    // Each also matches an empty list, so the first condition is what proves that the print
    // reported anything.
    EXPECT_THAT(takeReportIds(), testing::AllOf(testing::Not(testing::IsEmpty()),
                                                testing::Each("KORVAX:KZ:UnimplementedRenderingFeature")));
    canvas().hitTest({50, 74, 50, 74});
    const TemporaryFolder folder;
    client().writeToFile(folder / "volume.osgb", "");
    for (const auto kind : {kz::ZEPHCanvas::Restart::SameContext, kz::ZEPHCanvas::Restart::NewContext}) {
        canvas().restart(kind);
        EXPECT_TRUE(picturesAgree(draw(), before));
    }
}

TEST_F(VolumeTest, ThePainterNamesTheVolumeThatItLeavesOut) {
    addVoxel({20, 30, 60}, 7, 1, 3, red);
    canvas().update(figure);
    canvas().printToImage();
    const std::vector<services::Report> reports = takeReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].identifier, "KORVAX:KZ:UnimplementedRenderingFeature");
    EXPECT_EQ(reports[0].text, "Volume");
}

TEST_F(VolumeTest, BadLimitsAndABadTransferFunctionGiveWayToTheDefaults) {
    camera.setProjectionMatrix(Matrix4x4d::createOrthographic(-1, 1, -1, 1, 5, 15));
    camera.setViewMatrix(Matrix4x4d::createLookAt({0, -10, 0}, {}, {0, 0, 1}));
    // XLim runs backwards, ZLim is infinite, YLim is left out, and the transfer function has 255
    // columns where the other tests give 256 colours. The limits fall back without a report; the
    // transfer function is the one reported.
    addObject(camera, "Volume",
              {{"XLim", makeNumbers({2, 1})},
               {"ZLim", makeNumbers({0, HUGE_VAL})},
               {"Data", vy::makeArray({16, 16, 16}, std::vector<std::uint8_t>(4096, 100))},
               {"TransferFunction", vy::zeros<std::uint8_t>({4, 255})}});

    const gui_objects::Image image = draw();
    EXPECT_THAT(takeReportIds(), ElementsAre("KORVAX:kz:InvalidTransferFunction"));
    // Two units span 100 pixels in this projection, so 25 to 75 is a cube from -0.5 to 0.5.
    EXPECT_EQ(inkBounds(image), Rectangle2i(25, 25, 75, 75)) << "the whole cube, to its faces";
    EXPECT_GT(image.at(50, 50).red, image.at(50, 50).green + 150) << "the default haze is red";
}

TEST_F(VolumeTest, BadDataIsRefusedAndTheVolumeStays) {
    SceneNode& volume = addVoxel({20, 30, 60}, 7, 1, 3, red);
    const gui_objects::Image before = draw();
    // In turn: no data, the wrong class, two dimensions instead of three, and one value more than
    // the limit of 1,024. After each, the picture is still that of the data set before.
    const std::pair<ArrayBase, const char*> refusals[] = {
        {ArrayBase(), "is missing"},
        {vy::zeros<double>({2, 2, 2}), "Volume data is uint8"},
        {vy::zeros<std::uint8_t>({4, 4}), "at most 1,024 values in each direction"},
        {vy::zeros<std::uint8_t>({1, 1025, 1}), "at most 1,024 values in each direction"}};
    for (const auto& [data, why] : refusals) {
        setProperty(volume, "Data", data);
        EXPECT_TRUE(picturesAgree(draw(), before));
        const std::vector<services::Report> reports = takeReports();
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].property, "Data");
        EXPECT_THAT(reports[0].text, testing::HasSubstr(why));
    }
}

TEST_F(VolumeTest, AnOpaqueVolumeIsHitWhereItIsSeen) {
    const struct {
        Vector3d side;
        // For the oblique view, the line from the centre to the eye reaches y = 20 after 30 / 0.8
        // = 37.5 units, where x = 50 - 0.6 * 37.5 = 27.5. It would need 50 units to reach x = 20,
        // so the y face is the one seen.
        Point3d seen;
    } views[] = {{{0, -1, 0}, {50, 20, 50}}, {{1, 0, 0}, {80, 50, 50}}, {{-0.6, -0.8, 0}, {27.5, 20, 50}}};
    SceneNode& volume = addUniform({4, 4, 4}, {255, 255, 0, 255});
    for (const auto& [side, seen] : views) {
        lookFrom(side);
        canvas().update(figure);
        const kz::Canvas::Hit hit = canvas().hitTest({50, 50, 50, 50});
        EXPECT_EQ(hit.node, &volume) << side;
        EXPECT_LT((hit.point - seen).length(), 0.5) << side << " gives " << hit.point;
        // Seen obliquely, the box is 60 * (0.8 + 0.6) = 84 wide and spans 8 to 92, so there it is
        // the height of 10, below the box's 20, that makes this a miss.
        EXPECT_EQ(canvas().hitTest({10, 10, 10, 10}).node, nullptr) << "beside the box";
    }
}

TEST_F(VolumeTest, IsSeenAndHitInPerspectiveAtAPointBelowItsTransform) {
    camera.setProjectionMatrix(Matrix4x4d::createPerspective(0.1, 1, 900, 1100));
    auto& moved = camera.add<Transform>();
    moved.setMatrixValue(Matrix4x4d::createTranslation({0, 30, 0}));
    SceneNode& volume = addUniform({4, 4, 4}, {255, 255, 0, 255}, &moved);
    EXPECT_EQ(draw().at(50, 50), Color4b(255, 255, 0));
    const kz::Canvas::Hit hit = canvas().hitTest({50, 50, 50, 50});
    EXPECT_EQ(hit.node, &volume);
    // The transform puts the front face at y = 50 in the world, yet 20 is expected: the hit point
    // is in the volume's own coordinates.
    EXPECT_LT((hit.point - Point3d{50, 20, 50}).length(), 0.5) << hit.point;
}

TEST_F(VolumeTest, AnOpaqueColourShowsAsItselfAtAnySize) {
    for (const std::array<std::size_t, 3> size :
         {std::array<std::size_t, 3>{8, 8, 8}, {37, 53, 71}, {1, 16, 1}, {64, 64, 64}}) {
        SceneNode& volume = addUniform(size, {255, 255, 0, 255});
        const gui_objects::Image image = draw();
        // Besides the middle, these are pixels just inside the box's outline, where 20 is the
        // first and 79 the last.
        for (const auto& [x, y] : {std::pair{50, 50}, {20, 20}, {79, 50}, {50, 79}})
            EXPECT_EQ(image.at(x, y), Color4b(255, 255, 0))
                << size[0] << " x " << size[1] << " at " << x << ", " << y;
        // Removed so that the next size is drawn alone and not over this one.
        camera.removeChild(volume);
    }
}

TEST_F(VolumeTest, FaintOpacityAddsUpThroughTheVolume) {
    figure.setColor(blue);
    int formerRed = 0;
    for (const std::uint8_t alpha : {1, 2, 4, 6, 7, 20}) {
        SceneNode& volume = addUniform({8, 8, 8}, {255, 0, 0, alpha});
        const Color4b seen = draw().at(50, 50);
        // A single sample at alpha 1 adds about 1 to red, so passing 3 at the first step already
        // takes accumulation along the ray.
        EXPECT_GT(seen.red, formerRed + 3) << "alpha " << int(alpha);
        EXPECT_LT(seen.red + seen.blue, 260)
            << "alpha " << int(alpha) << ": the colours are blended, not darkened";
        formerRed = seen.red;
        camera.removeChild(volume);
    }
}

TEST_F(VolumeTest, AnEnclosingClipNodeCutsIt) {
    auto& clip = camera.add<ClipNode>();
    clip.setBox({0, 0, 0}, {50, 100, 100});
    SceneNode& volume = addUniform({4, 4, 4}, {255, 255, 0, 255}, &clip);
    EXPECT_EQ(inkBounds(draw()), Rectangle2i(20, 20, 50, 80));
    // The hit test has to respect the clip as the drawing does: x = 40 is in the half that is
    // kept, x = 60 in the half cut away.
    EXPECT_EQ(canvas().hitTest({40, 50, 40, 50}).node, &volume);
    EXPECT_EQ(canvas().hitTest({60, 50, 60, 50}).node, nullptr);
}

/// Makes the canvas's context claim that it holds 3-D textures of this size at most, as a smaller one would.
class SmallContext : public VolumeTest {
protected:
    void limitTextures(int texels) {
        // Drawing first gives the canvas a working context before its limit is replaced on the
        // rendering thread.
        draw();
        canvas().runOnRenderingThread([&](auto&) {
            int& limit = osg::GLExtensions::Get(contextId, true)->maxTexture3DSize;
            former_ = std::exchange(limit, texels);
        });
    }
    // OSG keeps these extension records by context number and not by canvas, so a lowered limit
    // left behind could reach later tests. This runs ahead of the base destructor, while the
    // canvas still exists.
    ~SmallContext() override {
        canvas().runOnRenderingThread(
            [&](auto&) { osg::GLExtensions::Get(contextId, true)->maxTexture3DSize = former_; });
    }

    static constexpr unsigned contextId = 0; // the canvas is the only one open
    // Written back by the destructor whatever it holds, so a test of this fixture calls
    // limitTextures, and does so once: a second call would save the lowered limit over the real
    // one.
    int former_ = 0;
};

TEST_F(SmallContext, DrawsAVolumeReducedAndSaysSo) {
    limitTextures(16);
    std::vector<std::uint8_t> values(37 * 37 * 37);
    // x runs fastest, so i % 37 is the x index: columns 0 to 17 hold 1 and the others 2. The
    // change falls at 20 + 60 * 18 / 37, about 49, well away from the pixels read at 30 and 70.
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = i % 37 < 18 ? 1 : 2;
    std::vector<Color4b> transferFunction(256, {0, 0, 0, 0});
    transferFunction[1] = red;
    transferFunction[2] = blue;
    addObject(camera, "Volume",
              {{"XLim", makeNumbers({20, 80})},
               {"YLim", makeNumbers({20, 80})},
               {"ZLim", makeNumbers({20, 80})},
               {"Data", vy::makeArray({37, 37, 37}, values)},
               {"TransferFunction", makeColors(transferFunction)}});

    const gui_objects::Image image = draw();
    EXPECT_EQ(image.at(30, 50), red);
    EXPECT_EQ(image.at(70, 50), blue);
    const std::vector<services::Report> reports = takeReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].identifier, "KORVAX:KZ:ReducedVolume");
    EXPECT_EQ(
        reports[0].text,
        "The Data of 37 x 37 x 37 values is drawn reduced to 16 x 16 x 16, the most that OpenGL holds.");
    draw();
    EXPECT_THAT(takeReports(), IsEmpty()) << "once is enough";
}

TEST_F(SmallContext, ReportsAVolumeThatCannotBeDrawnAndDrawsNoBoxInstead) {
    limitTextures(0);
    addUniform({4, 4, 4}, {255, 255, 0, 255});
    EXPECT_TRUE(inkBounds(draw()).isEmpty());
    const std::vector<services::Report> reports = takeReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].identifier, "KORVAX:KZ:UndrawableVolume");
    EXPECT_EQ(reports[0].text,
              "The Data of 4 x 4 x 4 values is not drawn: OpenGL has no room for its texture.");
}

} // namespace
