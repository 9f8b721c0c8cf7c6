/*
 * Draws flat clay faces under known lights and compares single pixels with colours worked out by
 * hand. The fixture gives each test a camera over a canvas of 100 by 100 pixels, cut into four
 * columns, so that one picture can hold several variants side by side. A test adds lights and
 * faces, changes what matters to it, draws, and reads pixels well inside the faces.
 */
#include "support/FigureTest.h"

namespace {

using namespace graphics::scene;
using namespace test;

constexpr Color4b clay{200, 100, 50};
constexpr Reflectance matte{.ambientStrength = 0.2, .diffuseStrength = 0.5, .specularStrength = 0};

/// The clay times a share, plus a white highlight.
auto IsShaded(double share, double highlight = 0) {
    const auto full = clay.asColor4d();
    // A share of 0.7 without a highlight gives red 140, green 70 and blue 35.
    const auto part = [&](double c) { return c * share + highlight; };
    return IsNearColor(gui_objects::asColor4b({part(full.red), part(full.green), part(full.blue)}), 2);
}

class Lighting : public FigureTest {
protected:
    /// A quarter of the canvas wide. Its vertices run clockwise, so it shows its front.
    static Quadrilateral& addColumn(ParentNode& parent, int column, const Vector3d& normal = {0, 0, 1}) {
        const double left = 25.0 * column, right = left + 25;
        auto& face = parent.add<Quadrilateral>();
        face.setVertices({{left, 0}, {left, 100}, {right, 100}, {right, 0}});
        face.setColor(clay);
        face.setNormals(NormalBinding::Discrete, makeVectors({normal}));
        face.setReflectance(matte);
        return face;
    }
    static Color4b middleOf(const gui_objects::Image& picture, int column) {
        return picture.at(25 * column + 12, 50);
    }

    Camera& camera = addPixelCamera();
};

TEST_F(Lighting, EveryKindOfColorIsLitAlike) {
    const Vector3d normal{0, 3, 4}; // not of unit length; its cosine with the light is 0.8
    const Reflectance glossy{0.2, 0.5, 0.25, 1};
    std::array faces{&addColumn(camera, 0, normal), &addColumn(camera, 1, normal),
                     &addColumn(camera, 2, normal), &addColumn(camera, 3, normal)};
    // Face 0 keeps the single colour of the object. The others get the same clay per face, per
    // vertex (with normals per vertex too) and from a texture of one colour, so all four must come
    // out equal.
    faces[1]->setColors(ColorBinding::Discrete, {clay});
    faces[2]->setColors(ColorBinding::Interpolated, std::vector(4, clay));
    faces[2]->setNormals(NormalBinding::Interpolated, makeVectors(std::vector(4, normal)));
    faces[3]->setColormapped({0, 0, 0, 0}, std::make_shared<Texture>(makeColors({clay})));
    for (Quadrilateral* face : faces)
        face->setReflectance(glossy);
    EXPECT_EQ(countPixels(draw(), clay), 100 * 100) << "nothing is lit without a light";

    camera.add<LightSource>();
    const auto picture = draw();
    // Ambient 0.2 and diffuse 0.4 make a share of 0.6, and the highlight is 0.25 * 0.4096, about
    // 0.1, so red comes to about 146.
    for (int column = 0; column < 4; ++column)
        EXPECT_THAT(middleOf(picture, column), IsShaded(0.2 + 0.5 * 0.8, 0.25 * std::pow(0.8, 4))) << column;
}

TEST_F(Lighting, LightsAddUpAndStrengthsAreClamped) {
    camera.setAmbientLightColor({51, 51, 51});
    camera.add<LightSource>().setColor({0.25, 0.25, 0.25});
    auto& lamp = camera.add<LightSource>();
    lamp.setKind(LightKind::Positional);
    // From this far off, its rays meet all the columns almost head on, with a cosine of nearly 1.
    lamp.setPosition({12.5, 50, 1e4});
    lamp.setColor({0.125, 0.125, 0.125});
    // Neither a hidden light nor one of kind None may add to the sums below.
    camera.add<LightSource>().setVisible(false);
    camera.add<LightSource>().setKind(LightKind::None);

    // The strengths count as 1, 1 and 0, so the share is 0.2 + 0.25 + 0.125 = 0.575.
    addColumn(camera, 0).setReflectance(
        {.ambientStrength = 1.7, .diffuseStrength = 9, .specularStrength = -1});
    // At a colour reflectance of 0 the highlight takes the colour of the face instead of white, so
    // it is checked as a share.
    addColumn(camera, 1).setReflectance({0, 0, 1, 10, /*specularColorReflectance=*/0});
    addColumn(camera, 2).setNormals(NormalBinding::None, {});

    const auto picture = draw();
    EXPECT_THAT(middleOf(picture, 0), IsShaded(0.2 + 0.25 + 0.125));
    EXPECT_THAT(middleOf(picture, 1), IsShaded(0.25 + 0.125));
    // A face without normals keeps its plain colour even when lights are on.
    EXPECT_EQ(middleOf(picture, 2), clay);
}

TEST_F(Lighting, WhatIsDrawnBeforeNeitherMovesNorDimsTheLight) {
    camera.add<LightSource>();
    addColumn(camera, 0).setColors(ColorBinding::Discrete, {clay});
    auto& sheared = camera.add<Transform>();
    Matrix4x4d shear;
    // Adds 5 z to x. The rectangle at z = 0 stays in place, but a light direction that picked up
    // this matrix would tilt and change the faces drawn afterwards.
    shear(0, 2) = 5;
    sheared.setMatrixValue(shear);
    addRectangle(sheared, {25, 0, 50, 100}, red);
    addColumn(camera, 2);
    addColumn(camera, 3).setColors(ColorBinding::Discrete, {clay});

    const auto picture = draw();
    for (int column : {0, 2, 3})
        EXPECT_THAT(middleOf(picture, column), IsShaded(0.7)) << column;
}

TEST_F(Lighting, DiscreteNormalsOnStripsShadeOneFaceEachAndTheLastServesThoseBeyondTheCount) {
    camera.add<LightSource>();
    auto& strips = camera.add<TriangleStrip>();
    // The strip of one vertex takes one from the count of the other's three faces.
    strips.setVertices({{9, 9}, {0, 0}, {0, 100}, {50, 0}, {50, 100}, {100, 0}});
    strips.setStripData(makeIndices({1, 2, 7}));
    strips.setColor(clay);
    strips.setReflectance(matte);
    // Six vertices less two for each of the two strips make a count of 2, so the third face falls
    // back on the second normal, whose cosine is 3/5.
    strips.setNormals(NormalBinding::Discrete, makeVectors({{0, 0, 1}, {0, 4, 3}}));

    const auto picture = draw();
    EXPECT_THAT(picture.at(20, 45), IsShaded(0.2 + 0.5));
    EXPECT_THAT(picture.at(30, 55), IsShaded(0.2 + 0.5 * 0.6));
    EXPECT_THAT(picture.at(60, 20), IsShaded(0.2 + 0.5 * 0.6));
}

TEST_F(Lighting, BackFacesAreTheSameInFlippedFrames) {
    camera.add<LightSource>();
    const auto addBackFace = [&](int column) -> Quadrilateral& {
        auto& face = addColumn(camera, column, {0, 0, -1});
        // The reversed order runs counterclockwise and shows the back, which the normal matches by
        // pointing away from the light.
        face.setVertexIndices(makeIndices({4, 3, 2, 1}));
        return face;
    };
    addBackFace(0).setTwoSidedLighting(true);
    addBackFace(1).setBackFaceCulling(FaceCulling::Front);
    addBackFace(2).setBackFaceCulling(FaceCulling::Back);
    addColumn(camera, 3).setBackFaceCulling(FaceCulling::Back);

    // Mirroring a picture reverses every winding, so culling and the choice of side must make up
    // for it. Column 1 gets only the ambient 0.2, as its normal is not turned round.
    for (bool flip : {false, true}) {
        const auto picture = draw({.flip = flip});
        EXPECT_THAT(middleOf(picture, 0), IsShaded(0.7)) << flip;
        EXPECT_THAT(middleOf(picture, 1), IsShaded(0.2)) << flip;
        EXPECT_EQ(middleOf(picture, 2), white) << flip;
        EXPECT_THAT(middleOf(picture, 3), IsShaded(0.7)) << flip;
    }
}

} // namespace
