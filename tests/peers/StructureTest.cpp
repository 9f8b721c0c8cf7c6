/*
 * Checks how the structural nodes of a scene act on what is drawn below them: cameras, data
 * spaces, transforms, layers, face offsets and clip nodes. Most tests build a small tree, draw it,
 * and compare the bounds or the number of coloured pixels with values computed from the matrices.
 * Some draw or capture the same tree again, because graphics state left over from one frame or
 * view can spoil the next. The test of descriptions instead creates peers directly and looks at
 * their nodes.
 */
#include "peers/GeometryPeers.h"
#include "peers/StructuralPeers.h"
#include "support/FigureTest.h"
#include "vy/Typed.h"

namespace {

using namespace graphics::scene;
using namespace test;
using testing::ElementsAre;

const Rectangle2d everything(0, 0, 100, 100);

using Structure = FigureTest;

TEST_F(Structure, CameraFitsItsProjectionIntoItsViewportButDrawsBeyondIt) {
    auto& camera = figure.addCamera();
    // Viewport pixels count from 1, so this one covers 50 to 90 across and 20 to 40 up.
    camera.setViewport({51, 21, 91, 41});
    auto& face = addRectangle(camera, {-1, -1, 1, 1}, red);
    EXPECT_EQ(inkBounds(draw()), Rectangle2i(50, 20, 90, 40));

    // One unit is 20 pixels across and 10 up around the centre (70, 30), so x = -2 lands on 30 and
    // y = 3 on 60, both outside the viewport.
    face.setVertices({{-2, -1}, {-2, 3}, {1, 3}, {1, -1}});
    EXPECT_EQ(inkBounds(draw()), Rectangle2i(30, 20, 90, 60));
}

TEST_F(Structure, CameraWithABadMatrixIsReportedAndStillDraws) {
    auto& camera = figure.addCamera();
    camera.setProjectionMatrix(Matrix4x4d::createScale({NAN, 1, 1}));
    addRectangle(camera, {0, 0, 1, 1}, red);
    // The bad matrix has no effect: the unit square fills the upper right quarter, as it would
    // without a projection.
    EXPECT_EQ(inkBounds(draw()), Rectangle2i(50, 50, 100, 100));
    EXPECT_THAT(takeReportIds(), ElementsAre("KORVAX:kzcore:Camera:InvalidMatrix"));
}

TEST_F(Structure, DataSpaceAlwaysAppliesAndTransformOnlyWhenSwitchedOn) {
    auto& dataSpace = addPixelCamera().add<DataSpace>();
    dataSpace.setDataToWorldMatrix(Matrix4x4d::createScale({10, 20, 1}));
    auto& transform = dataSpace.add<Group>().add<Transform>();
    // The translation applies before the scale above it: x from 3 to 4 becomes 30 to 40, and y
    // from 1 to 2 becomes 20 to 40. Without transforms the scale remains and gives 10 by 20 pixels
    // at the origin.
    transform.setMatrixValue(Matrix4x4d::createTranslation({3, 1, 0}));
    addRectangle(transform, {0, 0, 1, 1}, red);
    EXPECT_EQ(inkBounds(draw()), Rectangle2i(30, 20, 40, 40));

    figure.settings.transforms = false;
    EXPECT_EQ(inkBounds(draw()), Rectangle2i(0, 0, 10, 20));
}

TEST_F(Structure, DescriptionsReachTheNodesEvenWhenEmpty) {
    using namespace kz::openscenegraph;
    kz::UpdateState state;
    const PeerRequest request{client(), {}, state};
    DataSpace dataSpace;
    // No description and an empty one must stay distinct: the first leaves the node's list empty,
    // the second puts one empty string into it.
    EXPECT_THAT(createDataSpacePeer(dataSpace, request).top->getDescriptions(), ElementsAre());
    dataSpace.setDescription("");
    EXPECT_THAT(createDataSpacePeer(dataSpace, request).top->getDescriptions(), ElementsAre(""));

    Point points;
    points.setDescription("no vertices yet");
    // A peer without vertices still has a node to carry the description.
    EXPECT_THAT(createPointPeer(points, request)->getDescriptions(), ElementsAre("no vertices yet"));
}

TEST_F(Structure, LayersOutrankBothDepthAndTheOrderOfChildren) {
    auto& camera = addPixelCamera();
    // Red is the first child and the farthest, blue the last and the nearest, so order and depth
    // both speak against their layers. The growing widths let each probe see one rectangle fewer.
    addRectangle(camera, {0, 0, 20, 100}, red, -50).setLayer(Layer::Front);
    addRectangle(camera, {0, 0, 40, 100}, green, 10);
    addRectangle(camera, {0, 0, 60, 100}, black, 0);
    addRectangle(camera, {0, 0, 80, 100}, blue, 50).setLayer(Layer::Back);
    const auto row = [&] {
        const auto picture = draw();
        return std::array{picture.at(10, 50), picture.at(30, 50), picture.at(50, 50), picture.at(70, 50)};
    };
    EXPECT_THAT(row(), ElementsAre(red, black, black, blue));
    // Only the pixel at 30 changes, where green at 10 beats black at 0 by depth but loses by
    // order.
    camera.setDepthSort(true);
    EXPECT_THAT(row(), ElementsAre(red, green, black, blue));
}

TEST_F(Structure, GreaterFaceOffsetLosesATieInDepth) {
    auto& camera = addPixelCamera();
    camera.setDepthSort(true);
    auto& first = addRectangle(camera, everything, red);
    auto& second = addRectangle(camera, everything, green);
    // Both faces lie at the same depth. Raising the first offset lets green win, and raising the
    // second above it lets red win, so drawing order cannot explain both results.
    first.setFaceOffsetBias(2 * first.getFaceOffsetBias());
    EXPECT_EQ(draw().at(50, 50), green);
    second.setFaceOffsetBias(3 * second.getFaceOffsetBias());
    EXPECT_EQ(draw().at(50, 50), red);
}

// Mesa's software rasteriser drops the polygon offset of what it draws after smoothed points, here of the
// first face in the next frame.
TEST_F(Structure, FaceOffsetHoldsAfterRoundDots) {
    auto& camera = addPixelCamera();
    camera.setDepthSort(true);
    auto& behind = addRectangle(camera, everything, green);
    // Being the first child, this is the first face of the next frame. Without its offset it would
    // come out in front of red.
    behind.setFaceOffsetBias(3 * behind.getFaceOffsetBias());
    addRectangle(camera, everything, red);
    auto& dots = camera.add<Marker>();
    dots.setStyle(PrimMarkerStyle::Dot);
    dots.setSize(15);
    dots.setVertices({{20, 80, 0}});
    EXPECT_EQ(draw().at(50, 50), red);
    // The capture is the second frame, the one that follows the dots.
    EXPECT_EQ(canvas().capture().at(50, 50), red);
}

using ClipNodes = FigureTest;

TEST_F(ClipNodes, PlanesLieInTheCoordinatesOfTheirNodeAndSpareWhatIsNotClipping) {
    auto& moved = addPixelCamera().add<Transform>();
    moved.setMatrixValue(Matrix4x4d::createTranslation({10, 0, 0}));
    auto& clip = moved.add<ClipNode>();
    auto& movedBack = clip.add<Transform>();
    movedBack.setMatrixValue(Matrix4x4d::createTranslation({-10, 0, 0}));
    auto& face = addRectangle(movedBack, everything, red);

    // The box moves with its node by 10, so x from 10 to 30 cuts at 20 and 40. The face is moved
    // back and covers the whole canvas.
    clip.setBox({10, 20, -1}, {30, 50, 1});
    EXPECT_EQ(inkBounds(draw()), Rectangle2i(20, 20, 40, 50));
    // Each group of four is one plane a, b, c, d that keeps a x + b y + c z + d >= 0: here x >=
    // 30, which is 40 on the canvas, and y <= 70. Integer arrays must work as well.
    clip.setPosition(vy::makeArray<std::int16_t>({4, 2}, {1, 0, 0, -30, 0, -1, 0, 70}));
    EXPECT_EQ(inkBounds(draw()), Rectangle2i(40, 0, 100, 70));
    face.setClipping(false);
    EXPECT_EQ(countPixels(draw(), red), 100 * 100);
}

TEST_F(ClipNodes, EachCutsItsOwnChildrenWhetherNestedOrSideBySide) {
    // The larger reach has the faces cut in software, by the planes that the cull was shown.
    for (const double reach : {100.0, 1e7}) {
        const Rectangle2d area(-reach, -reach, reach, reach);
        auto& camera = addPixelCamera();
        auto& outer = camera.add<ClipNode>();
        outer.setBox({0, 0, -1}, {20, 20, 1});
        auto& inner = outer.add<ClipNode>();
        // This box lies wholly outside the outer one. Green still shows its full 10 by 10 pixels,
        // so the planes of a nested node replace those around it and are not combined with them.
        inner.setBox({30, 30, -1}, {40, 40, 1});
        addRectangle(inner, area, green);
        addRectangle(outer, area, red);
        auto& sibling = camera.add<ClipNode>();
        sibling.setBox({50, 50, -1}, {80, 80, 1});
        addRectangle(sibling, area, blue);
        // Outside all the boxes, this shows that no plane outlives its node.
        addRectangle(camera, {90, 90, 95, 95}, black);

        const auto picture = draw();
        EXPECT_THAT((std::array{countPixels(picture, green), countPixels(picture, red),
                                countPixels(picture, blue), countPixels(picture, black)}),
                    ElementsAre(10 * 10, 20 * 20, 30 * 30, 5 * 5))
            << reach;
        // The next round must start without the faces of this one.
        figure.removeChild(camera);
    }
}

// Mesa inverts a turned orthographic projection into three rows, keeping the fourth of its last inverse, so
// that after a clip plane under a perspective view the planes under the next view would cut elsewhere.
TEST_F(ClipNodes, CutTheSameAfterAPerspectiveView) {
    auto& perspective = figure.addCamera();
    // Puts the plane z = 0 at a distance of 200, between the near and far limits of 100 and 300.
    perspective.setViewMatrix(Matrix4x4d::createTranslation({0, 0, -200}));
    perspective.setProjectionMatrix(Matrix4x4d::createPerspective(1, 1, 100, 300));
    auto& far = perspective.add<ClipNode>();
    far.setBox({80, 80, -1}, {100, 100, 1});
    auto& farFace = addRectangle(far, everything, blue);

    auto& turned = addPixelCamera();
    turned.setProjectionMatrix(Matrix4x4d::createOrthographic(0, 100, 0, 100, 100, 300) *
                               Matrix4x4d::createRotation({0, 0, 1}, 0.1));
    auto& clip = turned.add<ClipNode>();
    clip.setBox({20, 20, -1}, {60, 60, 1});
    addRectangle(clip, everything, green);

    // With clipping off for this face, no plane is needed under the perspective view, and the
    // count of green serves as the reference.
    farFace.setClipping(false);
    const int alone = countPixels(draw(), green);
    // Keeps the comparison from passing on two pictures without green.
    EXPECT_GT(alone, 30 * 30);
    farFace.setClipping(true);
    EXPECT_EQ(countPixels(draw(), green), alone);
    // A further frame, as a stale inverse could also carry over from the frame before.
    EXPECT_EQ(countPixels(canvas().capture(), green), alone);
}

TEST_F(ClipNodes, NestedCamerasCutTheSameAfterAPerspectiveOne) {
    const Matrix4x4d turnedProjection =
        Matrix4x4d::createOrthographic(0, 100, 0, 100, 100, 300) * Matrix4x4d::createRotation({0, 0, 1}, 0.1);
    auto& turned = addPixelCamera();
    turned.setProjectionMatrix(turnedProjection);
    auto& clip = turned.add<ClipNode>();
    clip.setBox({20, 20, -1}, {60, 60, 1});

    // Both cameras hang below the same clip node, so its planes are needed under a perspective
    // view and then under the turned one within a single tree.
    auto& perspective = clip.add<Camera>();
    perspective.setViewMatrix(Matrix4x4d::createTranslation({0, 0, -200}));
    perspective.setProjectionMatrix(Matrix4x4d::createPerspective(1, 1, 100, 300));
    auto& far = addRectangle(perspective, {80, 80, 100, 100}, blue);
    auto& again = clip.add<Camera>();
    again.setViewMatrix(Matrix4x4d::createTranslation({0, 0, -200}));
    again.setProjectionMatrix(turnedProjection);
    addRectangle(again, everything, green);

    far.setClipping(false);
    const int alone = countPixels(draw(), green);
    EXPECT_GT(alone, 30 * 30);
    far.setClipping(true);
    EXPECT_EQ(countPixels(draw(), green), alone);
}

TEST_F(ClipNodes, MalformedPositionsCutNothingAndSaySo) {
    auto& clip = addPixelCamera().add<ClipNode>();
    addRectangle(clip, everything, red);
    // Seven planes are too many, and columns of three values are no planes. An empty array is the
    // normal way to have none and stays silent.
    for (const auto& [position, complaint] :
         {std::pair<ArrayBase, std::string>{vy::zeros<float>({4, 7}), "bad number of planes\n"},
          {vy::zeros<float>({3, 4}), "invalid ClipNode Position\n"},
          {{}, ""}}) {
        clip.setPosition(position);
        // Capturing starts after the position is set, so the complaint has to come from drawing.
        testing::internal::CaptureStdout();
        const auto picture = draw();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), complaint);
        EXPECT_EQ(countPixels(picture, red), 100 * 100);
    }
}

} // namespace
