/*
 * Checks which peers a canvas update rebuilds after a scene changes, and which picture then comes
 * out. `update` reads the built classes from the client's debug log, while the fixture's helpers
 * draw and collect reports. Each test changes one figure step by step, so an expectation depends
 * on the state that the lines above it left.
 */
#include "support/FigureTest.h"
#include "support/Listeners.h"

namespace {

using namespace graphics::scene;
using namespace test;
using testing::ElementsAre;
using testing::IsEmpty;

class SceneWalk : public FigureTest {
protected:
    /// Updates the canvas, and gives the classes whose peers that built.
    std::vector<std::string> update() {
        // The log is on only around the update, so what is taken belongs to this update alone.
        LogRecorder logs(client());
        client().enableDebugLog("client", "on");
        canvas().update(figure);
        client().enableDebugLog("client", "off");

        // "createPeer(Camera)" gives "Camera": the text after the 11 characters of the prefix, up
        // to the first closing bracket.
        constexpr std::string_view call = "createPeer(";
        std::vector<std::string> classes;
        for (const std::string& line : logs.take("client"))
            if (line.starts_with(call))
                classes.push_back(line.substr(call.size(), line.find(')') - call.size()));
        return classes;
    }

    Camera& camera = addPixelCamera();
};

TEST_F(SceneWalk, AChangedParentIsReplacedAndKeepsItsChildren) {
    auto& transform = camera.add<Transform>();
    addRectangle(transform, {0, 0, 10, 10}, red);
    EXPECT_THAT(update(), ElementsAre("Camera", "Transform", "Quadrilateral"));
    // Nothing has changed since the last update, so nothing may be built.
    EXPECT_THAT(update(), IsEmpty());

    transform.setMatrixValue(Matrix4x4d::createTranslation({30, 0, 0}));
    camera.setViewMatrix(Matrix4x4d::createTranslation({0, 20, -200}));
    // The rectangle is missing from the list: its peer outlives the replacement of both nodes
    // above it.
    EXPECT_THAT(update(), ElementsAre("Camera", "Transform"));
    // The 10 by 10 square moves right by 30 through the transform and up by 20 through the camera.
    EXPECT_EQ(inkBounds(draw()), Rectangle2i(30, 20, 40, 30));
}

TEST_F(SceneWalk, WhatIsInheritedRebuildsThoseWhoDependOnIt) {
    auto& group = camera.add<Group>();
    addRectangle(group, {0, 0, 10, 10}, red);
    update();

    auto& light = camera.add<LightSource>();
    // A new light also rebuilds the rectangle that stands before it; moving the light, below,
    // rebuilds the light alone.
    EXPECT_THAT(update(), ElementsAre("Quadrilateral", "LightSource"));
    light.setPosition({1, 0, 0});
    EXPECT_THAT(update(), ElementsAre("LightSource"));

    group.setVisible(false);
    EXPECT_TRUE(inkBounds(draw()).isEmpty());
}

// All rectangles cover pixel (5, 5), so its colour tells which one was drawn last.
TEST_F(SceneWalk, FollowsMovesAndRemovals) {
    auto& group = camera.add<Group>();
    auto& lower = addRectangle(group, {0, 0, 10, 10}, red);
    addRectangle(group, {0, 0, 10, 10}, green);
    EXPECT_EQ(draw().at(5, 5), green);

    // `removeChild` hands the node back, so it can be added again, now behind its sibling in the
    // list and painted over it.
    group.addChild(group.removeChild(lower));
    EXPECT_EQ(draw().at(5, 5), red);
    // Red is now the camera's first child, drawn before the group. It therefore survives the
    // removal of the group below.
    camera.insertChild(group.removeChild(lower), 0);
    EXPECT_EQ(draw().at(5, 5), green);
    camera.removeChild(group);
    EXPECT_EQ(draw().at(5, 5), red);

    addRectangle(addPixelCamera(), {0, 0, 10, 10}, blue);
    EXPECT_EQ(draw().at(5, 5), blue);
    // Reordering the cameras changes the picture without building a peer.
    figure.addChild(figure.removeChild(camera));
    EXPECT_THAT(update(), IsEmpty());
    EXPECT_EQ(draw().at(5, 5), red);

    figure.removeChild(camera);
    // The second camera has moved to the front. With both cameras gone, no persistent array may
    // remain after the draw.
    figure.removeChild(*figure.getChildren().front());
    EXPECT_TRUE(inkBounds(draw()).isEmpty());
    EXPECT_EQ(vyCountArrays().persistent, 0u);
}

TEST_F(SceneWalk, BadDataIsReportedOnceAndTheRestIsDrawn) {
    auto& broken = addRectangle(camera, {0, 0, 10, 10}, red);
    broken.setColorData(makeColors({red, red}));
    auto& sound = addRectangle(camera, {5, 5, 20, 20}, green);
    const gui_objects::Image before = draw();
    EXPECT_THAT(takeReportedProperties(), ElementsAre("ColorData"));
    // The rectangle with the bad colours is left out as a whole, so the ink starts at 5 and not at
    // 0.
    EXPECT_EQ(inkBounds(before), Rectangle2i(5, 5, 20, 20));

    sound.setVertexIndices(makeIndices({1, 2, 3, 9}));
    // The bad index leaves the former picture standing, and the bad colours are not reported a
    // second time.
    EXPECT_TRUE(picturesAgree(draw(), before));
    EXPECT_THAT(takeReportedProperties(), ElementsAre("VertexData"));

    broken.setColor(red);
    const gui_objects::Image mended = draw();
    EXPECT_EQ(mended.at(2, 2), red);
    // Green still has its bad indices here and goes on being drawn as before.
    EXPECT_EQ(mended.at(7, 7), green);
}

TEST_F(SceneWalk, OnlyCamerasStandAtTheTop) {
    // The group at the top earns one report, and the camera after it is still drawn. Conversely, a
    // camera may not go below a group.
    figure.insertChild(std::make_shared<Group>(), 0);
    addRectangle(camera, {0, 0, 10, 10}, red);
    EXPECT_EQ(draw().at(5, 5), red);
    EXPECT_EQ(takeReports().size(), 1u);

    EXPECT_THROW(camera.add<Group>().addChild(figure.getChildren().back()), std::invalid_argument);
}

} // namespace
