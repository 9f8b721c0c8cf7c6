/*
 * Prints small scenes through an image writer and compares the result with expected pixels or with
 * what draw() gives for the same figure. Tests on the either-way fixture run twice, once painting
 * in scene order and once sorted by depth. The remaining tests follow what a print reports, how it
 * treats a writer it can't paint to, and what its debug channels record. Scene, client and canvas
 * come from the figure fixture, so a print shares them with the frames and hit tests around it.
 */
#include "cairo/ImageWriters.h"
#include "gui_objects/Draw2D.h"
#include "kzcore/Exceptions.h"
#include "support/FigureTest.h"
#include "support/Listeners.h"

#include <filesystem>
#include <fstream>

namespace {

using namespace graphics::scene;
using namespace test;
using namespace testing;
using gui_objects::Image;

class Painting : public FigureTest {
protected:
    // The canvas takes in the figure first, so a test may change the scene between two calls. The
    // future has to be fetched before the writer is moved into the client, because the local
    // pointer is empty afterwards. get() then blocks until the picture is there, and rethrows if
    // the writer stored an exception.
    Image print(int width = 100, int height = 100) {
        canvas().update(figure);
        auto writer = std::make_unique<kz::PictureWriter>(width, height);
        std::future<Image> picture = writer->getResult();
        client().printToImageWriter(std::move(writer), canvas());
        return picture.get();
    }

    // Hands back the line inside the scene, so a caller can chain further settings onto it; the
    // parent keeps the object.
    static LineStrip& addLine(ParentNode& parent, const std::vector<Point3d>& points, Color4b color,
                              double width) {
        auto& line = parent.add<LineStrip>();
        line.setStrip(points);
        line.setColor(color);
        line.setLineWidth(width);
        return line;
    }

    /// Something of each kind whose nodes remember the last frame.
    void addAssortment(Camera& camera) {
        addRectangle(camera, {10, 10, 60, 40}, green, 30).setBackFaceCulling(FaceCulling::Back);
        addRectangle(camera, {40, 20, 90, 50}, {0, 0, 255, 128}, -30);
        addLine(camera, {{5, 60, 0}, {95, 70, 0}}, red, 4).setLineStyle(LineStyle::Dashed);
        addLine(camera, {{5, 5.2, 0}, {95, 5.2, 0}}, black, 1).setAlignVertexCenters(true);
        camera.add<Marker>().setVertices({{20, 85, 0}, {98, 85, 0}});
        auto& text = camera.add<Text>();
        text.setVertices({{40, 80, 0}});
        text.setStrings({"text"});
        text.setEdgeColor(black);
    }
};

/// Runs in the order of the scene, and sorted by depth.
class PaintingEitherWay : public Painting, public WithParamInterface<bool> {
protected:
    // The camera member is set by its own initializer, which runs before this body, so it already
    // refers to a camera here.
    PaintingEitherWay() { camera.setDepthSort(GetParam()); }
    Camera& camera = addPixelCamera();
};

INSTANTIATE_TEST_SUITE_P(Both, PaintingEitherWay, Bool());

// All rectangles start at the left edge and differ in width, so each sample along the row shows
// which of those reaching that far was painted last. At x = 25 green (z 10) and blue (z 0)
// compete: scene order leaves the later blue on top, sorting the nearer green. At x = 45 black at
// z 50 covers red at z 60 in both runs, as the back layer keeps scene order. At x = 5 the second
// camera wins, even with a back layer at z -90.
TEST_P(PaintingEitherWay, GoesByCameraThenLayerAndSortsOnlyTheMiddle) {
    addRectangle(camera, {0, 0, 20, 10}, red, -50).setLayer(Layer::Front);
    addRectangle(camera, {0, 0, 30, 10}, green, 10);
    addRectangle(camera, {0, 0, 40, 10}, blue, 0);
    addRectangle(camera, {0, 0, 60, 10}, red, 60).setLayer(Layer::Back);
    addRectangle(camera, {0, 0, 50, 10}, black, 50).setLayer(Layer::Back);
    addRectangle(addPixelCamera(), {0, 0, 10, 10}, black, -90).setLayer(Layer::Back);

    const Image picture = print();
    std::vector<Color4b> row;
    for (int x = 5; x < 70; x += 10)
        row.push_back(picture.at(x, 5));
    EXPECT_THAT(row, ElementsAre(black, red, GetParam() ? green : blue, blue, black, red, white));
}

TEST_P(PaintingEitherWay, LetsNoStatePassFromOneObjectToTheNext) {
    // A pair of faces for each kind of state: the first has it, and the second would show it.
    int column = 0;
    // Each face takes the next strip, 5 wide, and its depth grows along with it: the first spans x
    // 0 to 5 at z -50, the fourth 15 to 20 at z -35. Going from back to front therefore meets the
    // faces in the order they were added, which keeps the pairs adjacent in both runs.
    const auto addFace = [&](ParentNode& parent, Color4b color) -> Quadrilateral& {
        const double left = 5 * column++;
        return addRectangle(parent, {left, 0, left + 5, 20}, color, left - 50);
    };
    // With ambient and specular at zero, only the diffuse strength sets the brightness, so a
    // strength carried over from the previous face would change the shade.
    const auto addLitFace = [&](double strength) -> Quadrilateral& {
        Quadrilateral& face = addFace(camera, red);
        face.setNormals(NormalBinding::Discrete, makeVectors({{0, 0, 1}}));
        face.setReflectance({.ambientStrength = 0, .diffuseStrength = strength, .specularStrength = 0});
        return face;
    };
    camera.add<LightSource>();

    addLitFace(0.3).setColors(ColorBinding::Discrete, {green});
    addLitFace(0.9).setColors(ColorBinding::Discrete, {green});
    // No face colors here, so this one has to come out in its own red and not in the green of the
    // two before it.
    addLitFace(0.6);
    addFace(camera, blue);
    addFace(camera, red).setColormapped({0, 0, 0, 0}, std::make_shared<Texture>(makeColors({green})));
    // Colormapped without a texture, straight after a face that has one: a texture still bound
    // would turn it green.
    addFace(camera, red).setColormapped({0, 0, 0, 0}, nullptr);
    addFace(camera, red).setBackFaceCulling(FaceCulling::Front);
    addFace(camera, blue);
    addFace(camera, {255, 0, 0, 100});
    addFace(camera, {0, 0, 255, 100}).setColorType(ColorType::TrueColor);
    auto& scissor = camera.add<ScissorRectangleClipNode>();
    scissor.setPosition({1, 1, 101, 11});
    addFace(scissor, red);
    addFace(camera, blue);
    auto& clip = camera.add<ClipNode>();
    // The faces span y 0 to 20 and the box begins at y 10, so half of the red one is cut away,
    // while the green one, exempt from clipping, stays whole.
    clip.setBox({0, 10, -100}, {100, 100, 100});
    addFace(clip, red);
    addFace(clip, green).setClipping(false);
    addFace(camera, blue);

    LineStrip& dashed = addLine(camera, {{10, 40, 0}, {90, 40, 0}}, red, 4);
    dashed.setLineStyle(LineStyle::Dashed);
    // The green texture and the dashes belong to this line alone; the two solid lines below would
    // show either of them if it lingered.
    dashed.setColormapped({0, 0}, std::make_shared<Texture>(makeColors({green})));
    addLine(camera, {{10, 60, 10}, {90, 60, 10}}, blue, 10).setLineCap(LineCap::Square);
    addLine(camera, {{10, 80, 20}, {90, 80, 20}}, red, 10);

    EXPECT_TRUE(picturesAgree(print(), draw(), {.tolerance = 2}));
}

TEST_P(PaintingEitherWay, CutsAWideLineAtTheClipPlanesUnlessItIsExempt) {
    auto& clip = camera.add<ClipNode>();
    clip.setBox({20, 0, -10}, {70, 100, 10});
    addLine(clip, {{0, 30, 0}, {100, 30, 0}}, red, 4);
    addLine(clip, {{0, 60, 0}, {100, 60, 0}}, blue, 4).setClipping(false);
    addLine(clip.add<CompositeText>(), {{0, 80, 0}, {100, 80, 0}}, green, 4);
    const Image picture = print();
    EXPECT_TRUE(picturesAgree(picture, draw(), {.tolerance = 2}));
    // The box keeps x 20 to 70 of the red line, 50 pixels at a width of 4. The exempt blue line
    // keeps its full 100.
    EXPECT_EQ(countPixels(picture, red, 2), 50 * 4);
    EXPECT_EQ(countPixels(picture, blue), 100 * 4);
}

TEST_P(PaintingEitherWay, CarriesDashesAcrossShortSegments) {
    // The points from 10 to 90 in steps of 2 make 40 segments of length 2. The dash pattern has to
    // run on over the joints to match the drawn frame.
    std::vector<Point3d> points;
    for (double x = 10; x <= 90; x += 2)
        points.push_back({x, 50, 0});
    addLine(camera, points, red, 4).setLineStyle(LineStyle::Dashed);
    EXPECT_TRUE(picturesAgree(print(), draw(), {.tolerance = 2}));
}

TEST_P(PaintingEitherWay, RepeatsACompositeMarkerAndClipsEachCopyByItself) {
    auto& clip = camera.add<ClipNode>();
    clip.setBox({0, 0, -10}, {60, 100, 10});
    auto& marker = clip.add<CompositeMarker>();
    marker.setAnchor(makeVectors({{20, 20, 0}, {58, 50, 0}, {80, 80, 0}}));
    addRectangle(marker, {-5, -5, 5, 5}, red);
    auto& text = marker.add<Text>();
    text.setVertices({{0, 10, 0}});
    text.setStrings({"I"});

    const Image picture = print();
    // Each copy is a square of 10 by 10. The one at x 20 is whole and gives 100 pixels; the one at
    // x 58 spans 53 to 63 and is cut at 60, which leaves 7 by 10; the one at x 80 lies outside the
    // box and adds none.
    EXPECT_EQ(countPixels(picture, red, 2), 100 + 70);
    EXPECT_TRUE(picturesAgree(picture, draw(), {.tolerance = 12}));
}

TEST_P(PaintingEitherWay, ChangesNoLaterFrameOrHit) {
    addAssortment(camera);
    // Takes a frame and then the node and point hit at five places, so that both can be compared
    // before and after a print.
    const auto look = [&] {
        std::vector<std::tuple<SceneNode*, Point3d>> hits;
        Image frame = draw();
        for (const auto& [x, y] : {std::pair{20, 20}, {80, 45}, {20, 85}, {45, 83}, {80, 15}}) {
            const kz::Canvas::Hit hit = canvas().hitTest({x, y, x, y});
            hits.emplace_back(hit.node, hit.point);
        }
        return std::pair(frame, hits);
    };
    const auto [frame, hits] = look();
    for (const int size : {100, 37, 250}) {
        print(size, size);
        // Asked before look() draws again, so the hit is tested right after the print, whose size
        // may differ from the canvas's. The point (80, 45) lies only in the second rectangle,
        // which is child 1.
        EXPECT_EQ(canvas().hitTest({80, 45, 80, 45}).node, camera.getChildren()[1].get());
        const auto after = look();
        EXPECT_TRUE(picturesAgree(after.first, frame));
        EXPECT_EQ(after.second, hits);
    }
}

TEST_P(PaintingEitherWay, OwesNothingToEarlierFrames) {
    options.samples = 4;
    addAssortment(camera);
    // Printed before this test draws anything, so it serves as the reference for the prints that
    // follow a scaled, a tiled and a flipped frame.
    const Image first = print();
    for (const kz::CaptureOptions& how : {kz::CaptureOptions{.scale = 3}, {.tile = 32}, {.flip = true}}) {
        draw(how);
        EXPECT_TRUE(picturesAgree(print(), first));
    }
}

TEST_F(Painting, ReportsAPixmapAgainstItsObjectAndPaintsTheRest) {
    struct Listener : kz::RenderExceptionListener {
        void onSceneNodeException(const kz::SceneNodeException& error) override {
            objects.push_back(error.getObject());
        }
        // An error without a scene node adds an empty reference, so it can't go unnoticed in the
        // exact match on the list.
        void onOtherException(const kz::MsgException&) override { objects.emplace_back(); }
        std::vector<ombix::COSInterfacePtr> objects;
    } listener;
    Camera& camera = addPixelCamera();
    auto& pixmap = camera.add<Pixmap>();
    pixmap.setColorData(makeImage(1, 1, {blue}));
    pixmap.setPosition(makeVectors({{50, 50, 0}}));
    addRectangle(camera, {0, 0, 10, 10}, red);

    // The client is given the address of a local object, so the listener has to be removed again
    // before the test returns.
    client().addRenderExceptionListener(&listener);
    // The rectangle comes after the pixmap in the scene; its full 10 by 10 pixels show that
    // painting went on past the failure.
    EXPECT_EQ(countPixels(print(), red), 100);
    EXPECT_THAT(takeReportIds(), ElementsAre("KORVAX:KZ:UnimplementedRenderingFeature"));
    EXPECT_THAT(listener.objects, ElementsAre(pixmap.getCOSReference()));
    client().removeRenderExceptionListener(&listener);
}

TEST_F(Painting, RefusesAWriterWithoutAreaOrSurfaceAndAnswers) {
    struct SurfacelessWriter : kz::ImageWriter {
        explicit SurfacelessWriter(int width) : width(width) {}
        int getWidth() const override { return width; }
        int getHeight() const override { return 10; }
        std::unique_ptr<gui_objects::Draw2D> createSurface() override { return nullptr; }
        int width;
    };
    // Width 0 gives a writer without area, width 10 one whose surface is null. Both calls still
    // return true and leave the same single report.
    for (const int width : {0, 10}) {
        EXPECT_TRUE(client().printToImageWriter(std::make_unique<SurfacelessWriter>(width), canvas()))
            << width;
        EXPECT_THAT(takeReportIds(), ElementsAre("KORVAX:KZ:InvalidViewportException")) << width;
    }

    client().getCData(true, canvas());
    EXPECT_THAT(takeReportIds(), IsEmpty()) << "the canvas has kept its own size";
}

TEST_F(Painting, WritesItsDebugChannels) {
    Camera& camera = addPixelCamera();
    camera.setDepthSort(true);
    addRectangle(camera, {0, 0, 50, 50}, red, 10);
    addRectangle(camera, {25, 25, 75, 75}, green, -10);
    addRectangle(camera, {85, 0, 100, 10}, blue, 0);
    canvas().update(figure);
    // Finishes the pending canvas work before the channels are switched on, since the depth sort
    // log is matched line by line and extra entries would break it.
    canvas().finish();

    const std::string file = TempDir() + "painting-projections-" + std::to_string(getpid());
    LogRecorder logs(client());
    client().enableDebugLog("depthsort", "on");
    client().enableDebugLog("drawing", "on");
    // This channel is given a path where the others get "on", so its output goes to the file and
    // its log stays empty. The process id in the name keeps parallel runs apart.
    client().enableDebugLog("projections", file);
    print();
    canvas().finish();

    EXPECT_THAT(logs.take("drawing"), IsSupersetOf({"cullAndPaint", "camera depthsort = 1"}));
    // Coordinates are normalized to -1 to 1 over the 100 pixels: 85 / 50 - 1 = 0.7 and 10 / 50 - 1
    // = -0.8, so poly[0] is the blue rectangle, although it was added last.
    EXPECT_THAT(logs.take("depthsort"),
                ElementsAre(StartsWith("poly[0] =  x = {0.7,1} y = {-1,-0.8} verts = {<0.7 -1 "),
                            StartsWith("poly[1]"), EndsWith("degen = 0"), "P = 1", "Q = 0\tp.x_min > q.x_max",
                            "P = 0", "Q = 2\tsecond on top\tP before Q", "P = 2", "results =  0 1 2"));
    EXPECT_THAT(logs.take("projections"), IsEmpty());

    const std::string dumps(std::istreambuf_iterator<char>(std::ifstream(file).rdbuf()), {});
    std::filesystem::remove(file);
    const std::string before = "cullAndPaint\nbefore cull\n", after = "after cull\n";
    // Has to stop the test on failure, because the cuts below need the position of the second
    // marker.
    ASSERT_THAT(dumps, AllOf(StartsWith(before), HasSubstr(after)));
    const std::size_t middle = dumps.find(after);
    EXPECT_NE(dumps.substr(before.size(), middle - before.size()), dumps.substr(middle + after.size()))
        << "the cull tightens the projection";
}

} // namespace
