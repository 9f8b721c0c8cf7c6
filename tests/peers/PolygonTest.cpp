/*
 * Draws filled polygons with outlines that are concave, self-crossing, degenerate or random, and
 * checks coverage by exact pixel counts and single probes. The fixture owns one red polygon under
 * a pixel camera, which most tests reshape through its vertices before drawing again.
 */
#include "support/FigureTest.h"

#include <random>

namespace {

using namespace graphics::scene;
using namespace test;

class Polygons : public FigureTest {
protected:
    Polygons() { polygon.setColor(red); }

    // The polygon is created from the camera, so the camera must stay declared first.
    Camera& camera = addPixelCamera();
    Polygon& polygon = camera.add<Polygon>();
};

TEST_F(Polygons, ConcaveOutlineIsCoveredExactlyAndKeepsItsSide) {
    polygon.setVertices({{10, 10}, {10, 90}, {30, 90}, {30, 30}, {90, 30}, {90, 10}});
    polygon.setBackFaceCulling(FaceCulling::Back);
    // An 80 by 80 square without its 60 by 60 notch leaves 2800 pixels. The outline runs clockwise
    // and so shows its front, and the reversed indices below turn it into a culled back.
    EXPECT_EQ(countPixels(draw(), red), 80 * 80 - 60 * 60);

    polygon.setVertexIndices(makeIndices({6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(countPixels(draw(), red), 0);
}

TEST_F(Polygons, WhatTheOutlineGoesRoundTwiceStaysOpen) {
    // A five-pointed star in one stroke: the outline goes once round each tip but twice round the
    // middle. Printing must agree with drawing on this.
    polygon.setVertices({{50, 100}, {80, 5}, {0, 65}, {100, 65}, {20, 5}});
    const auto picture = draw();
    EXPECT_EQ(picture.at(50, 80), red);
    EXPECT_EQ(picture.at(50, 50), white);

    const auto painted = canvas().printToImage();
    EXPECT_EQ(painted.at(50, 80), red);
    EXPECT_EQ(painted.at(50, 50), white);
}

TEST_F(Polygons, ColorsAndTextureCoordinatesReachTheCrossings) {
    polygon.setVertices({{0, 0}, {0, 100}, {100, 0}, {100, 100}});
    constexpr Color4b left{255, 0, 51}, right{255, 200, 51};
    polygon.setColors(ColorBinding::Interpolated, {left, left, right, right});
    // The edges cross at (50, 50), where no vertex lies, so the colour there has to be
    // interpolated along them. The centre of pixel 47 is at 47.5, which gives green 200 * 0.475 =
    // 95.
    EXPECT_EQ(draw().at(47, 50), (Color4b{255, 95, 51}));

    polygon.setColormapped({0, 0, 1, 1}, std::make_shared<Texture>(makeColors({red, green, blue, black})));
    const auto picture = draw();
    // The coordinate 0.475 falls on the second of the four colours, and 0.525 on the third.
    EXPECT_EQ(picture.at(47, 50), green);
    EXPECT_EQ(picture.at(52, 50), blue);
}

TEST_F(Polygons, OutlinesWithoutAnAreaOrAnEndDrawNothing) {
    // In turn: a single point, a line that doubles back, and outlines with a coordinate that is
    // not a number or is infinite.
    for (const std::vector<Point3d>& outline : {std::vector<Point3d>{{5, 5}, {5, 5}, {5, 5}},
                                                {{0, 0}, {20, 20}, {90, 90}, {50, 50}},
                                                {{0, 0}, {0, 90}, {NAN, 90}, {90, 0}},
                                                {{0, 0}, {0, 90}, {90, INFINITY}, {90, 0}}}) {
        polygon.setVertices(outline);
        EXPECT_EQ(countPixels(draw(), white), 100 * 100);
    }
}

// On a coarse grid, vertices coincide and edges overlap all the time.
TEST_F(Polygons, TangledOutlinesStayWithinTheirBounds) {
    // A fixed seed gives the same outlines on every run.
    std::mt19937 random(1);
    // One of 20, 35, 50, 65 and 80, so up to 32 vertices share 25 grid points.
    const auto coordinate = [&] { return 20.0 + 15 * (random() % 5); };
    for (int round = 0; round < 200; ++round) {
        std::vector<Point3d> outline(3 + round % 30);
        std::ranges::generate(outline, [&] { return Point3d{coordinate(), coordinate()}; });
        auto& tangle = camera.add<Polygon>();
        tangle.setVertices(outline);
        tangle.setColors(ColorBinding::Interpolated, std::vector(outline.size(), red));
    }
    const auto picture = draw();
    EXPECT_EQ(inkBounds(picture), Rectangle2i(20, 20, 80, 80));
    // Together the tangles fill the square, and a colour badly interpolated at a crossing would no
    // longer count as red.
    EXPECT_EQ(countPixels(picture, red), 60 * 60);
}

} // namespace
