/*
 * Checks the clipping of geometry before OpenGL gets it, first on ClippedCopy alone and then in
 * drawings of faces that reach far out of the picture. ClippedCopy::update takes a geometry and a
 * region and returns whether it had to make the copy anew; get hands out the current result. The
 * drawings are held against computed colours, the bounds of the ink, or a second picture that must
 * agree.
 */
#include "arrays/SoftwareClipping.h"

#include "arrays/Elements.h"
#include "support/FigureTest.h"

namespace kz::openscenegraph {
namespace {

using namespace graphics::scene;
using ::test::IsNearColor;
using testing::ElementsAre;

osg::ref_ptr<osg::Geometry> makeGeometry(GLenum mode, const std::vector<osg::Vec3f>& vertices) {
    osg::ref_ptr geometry = new osg::Geometry;
    geometry->setVertexArray(new osg::Vec3Array(vertices.begin(), vertices.end()));
    geometry->addPrimitiveSet(new osg::DrawArrays(mode, 0, static_cast<GLsizei>(vertices.size())));
    return geometry;
}

TEST(SoftwareClipping, LinesComeOutAsTheirPieces) {
    const std::vector<osg::Vec3f> vertices{{0, 0, 0}, {4, 0, 0}, {0, 0.5, 0}, {-0.5, 0.5, 0}};
    // Gives the mode and index count of each primitive set that is left. The source geometry is
    // gone after update, so the copy must stand on its own.
    const auto draws = [&](GLenum mode, double viewHalfSize) {
        ClippedCopy copy;
        copy.update(*makeGeometry(mode, vertices), {.viewHalfSize = viewHalfSize});
        std::vector<std::pair<int, int>> found;
        for (const auto& set : copy.get().getPrimitiveSetList())
            found.emplace_back(set->getMode(), set->getNumIndices());
        return found;
    };
    using testing::Pair;
    // Only the second vertex, at x = 4, lies outside. Separate lines are just shortened. The strip
    // falls into the piece before the cut, with 2 points, and the piece after it, with 3.
    EXPECT_THAT(draws(GL_LINES, 1), ElementsAre(Pair(GL_LINES, 4)));
    EXPECT_THAT(draws(GL_LINE_STRIP, 1), ElementsAre(Pair(GL_LINE_STRIP, 2), Pair(GL_LINE_STRIP, 3)));
    // The closing edge joins both pieces, so one strip runs from the re-entry over three vertices
    // to the exit, which makes 5 points. With a half size of 5 nothing is cut and the mode stays a
    // loop.
    EXPECT_THAT(draws(GL_LINE_LOOP, 1), ElementsAre(Pair(GL_LINE_STRIP, 5)));
    EXPECT_THAT(draws(GL_LINE_LOOP, 5), ElementsAre(Pair(GL_LINE_LOOP, 5)));
}

TEST(SoftwareClipping, ACopyLastsAsLongAsItsRegionAndKeepsOverallValues) {
    const auto geometry = makeGeometry(GL_LINES, {{0, 0, 0}, {4, 0, 0}});
    const osg::Vec4ub color(1, 2, 3, 4);
    geometry->setColorArray(new osg::Vec4ubArray(1, &color), osg::Array::BIND_OVERALL);
    geometry->setNormalArray(new osg::Vec3Array(1, &osg::Z_AXIS), osg::Array::BIND_OVERALL);

    ClippedCopy copy;
    // The plane keeps points with -x + 0.5 >= 0, so the line from 0 to 4 ends at 0.5.
    ClipRegion region{.planes = {{-1, 0, 0, 0.5}}};
    // Asks the copy afresh on each call, so it follows every update.
    const auto end = [&] { return elementsOf<osg::Vec3f>(copy.get().getVertexArray()).back().x(); };
    EXPECT_TRUE(copy.update(*geometry, region));
    // The same geometry and region again give false, as the copy is still good.
    EXPECT_FALSE(copy.update(*geometry, region));
    EXPECT_EQ(end(), 0.5);
    EXPECT_EQ(copy.get().getColorArray()->getBinding(), osg::Array::BIND_OVERALL);
    EXPECT_EQ(elementsOf<osg::Vec4ub>(copy.get().getColorArray()).front(), color);
    EXPECT_EQ(elementsOf<osg::Vec3f>(copy.get().getNormalArray()).front(), osg::Z_AXIS);

    // Points are scaled before they meet the planes: 2x <= 0.5 ends the line at 0.25, and with w =
    // 1.5 it ends at 0.75. A change of the matrix or of a plane alone must renew the copy.
    region.toPlanes.makeScale(2, 1, 1);
    EXPECT_TRUE(copy.update(*geometry, region));
    EXPECT_EQ(end(), 0.25);
    region.planes.front().w() = 1.5;
    EXPECT_TRUE(copy.update(*geometry, region));
    EXPECT_EQ(end(), 0.75);
}

using FarGeometry = ::test::FigureTest;

TEST_F(FarGeometry, KeepsItsEdgesShadingAndWinding) {
    // One face is far too long for OpenGL to place its slanted edge, which runs through (0, 0) and (100, 50).
    constexpr double far = 1LL << 40;
    auto& strip = addPixelCamera().add<TriangleStrip>();
    // At the sampled pixels only the second triangle shows, a band between y = x / 2 and about 100
    // above it, blue at the bottom and red at the top. Every other triangle of a strip turns the
    // other way, so with back faces culled the band vanishes if clipping loses the winding.
    strip.setStrip({{-far, 100}, {0, 100}, {-far, -far / 2}, {far, far / 2}});
    strip.setColors(ColorBinding::Interpolated, {::test::red, ::test::red, ::test::blue, ::test::blue});
    strip.setBackFaceCulling(FaceCulling::Back);

    const gui_objects::Image picture = draw();
    for (const int x : {10, 50, 90}) {
        EXPECT_EQ(picture.at(x, x / 2 - 1), ::test::white);
        for (const int above : {1, 25, 50}) {
            // A pixel's centre lies half a pixel right and up, so its height over the edge is
            // above + 0.5 - 0.25. For above = 25 the share of red is 0.2525.
            const double red = (above + 0.25) / 100;
            EXPECT_THAT(picture.at(x, x / 2 + above),
                        IsNearColor(gui_objects::asColor4b({red, 0, 1 - red}), 2));
        }
    }
    EXPECT_TRUE(::test::picturesAgree(draw({.tile = 32}), picture, {.tolerance = 1}));
}

TEST_F(FarGeometry, AClippedQuadrilateralIsShadedAsOpenGLShadesIt) {
    Camera& camera = addPixelCamera();
    for (const bool strips : {false, true}) {
        const auto drawBeside = [&](double x) {
            auto& faces = camera.add<Quadrilateral>();
            std::vector<Point3d> corners{{-20, 0}, {-20, 100}, {130, 100}, {130, 0}};
            if (strips) {
                std::swap(corners[2], corners[3]);
                // A strip takes its corners in zigzag order, hence the swap. The data starts the
                // strips at vertices 1 and 5 and ends at 9, one past the last.
                faces.setStripData(makeIndices({1, 5, 9}));
            }
            // The second face has all four corners in one point and draws nothing. It only makes
            // the geometry reach out to x, so both pictures must show the first face alike.
            corners.resize(8, {x, 0});
            faces.setVertices(corners);
            std::vector<Color4b> colors(8, ::test::blue);
            // With one red corner out of four, the shading shows along which diagonal the face is
            // split.
            colors[0] = ::test::red;
            faces.setColors(ColorBinding::Interpolated, colors);
            gui_objects::Image picture = draw();
            camera.removeChild(faces);
            return picture;
        };
        EXPECT_TRUE(::test::picturesAgree(drawBeside(1e8), drawBeside(200), {.tolerance = 2})) << strips;
    }
}

TEST_F(FarGeometry, FollowsItsClipNodeUnlessItsClippingIsOff) {
    auto& clip = addPixelCamera().add<ClipNode>();
    auto& shift = clip.add<Transform>();
    // The box belongs to the node above this shift, so the ink must start at 20 and not at 35,
    // although the face is clipped in shifted coordinates.
    shift.setMatrixValue(Matrix4x4d::createTranslation({15, 0, 0}));
    auto& face = ::test::addRectangle(shift, {-1e8, -1e8, 1e8, 1e8}, ::test::red);

    clip.setBox({20, 30, -1}, {40, 50, 1});
    EXPECT_EQ(::test::inkBounds(draw()), Rectangle2i(20, 30, 40, 50));
    // Only the box changes, not the face, and still the larger part must appear.
    clip.setBox({10, 10, -1}, {90, 80, 1});
    EXPECT_EQ(::test::inkBounds(draw()), Rectangle2i(10, 10, 90, 80));
    face.setClipping(false);
    EXPECT_EQ(::test::inkBounds(draw()), Rectangle2i(0, 0, 100, 100));
}

TEST_F(FarGeometry, IsNotCulledHoweverFarItReaches) {
    Camera& camera = addPixelCamera();
    ::test::addRectangle(camera, {0, 90, 10, 100}, ::test::blue);
    // The picture ends at x = 100, so 80 * 30 red pixels are due whatever the distance, up to the
    // largest float. The small blue face must survive its huge neighbour too.
    for (const double far : {1e10, 3.3e10, 7.7e11, 1e18, 1e30, double{FLT_MAX}}) {
        auto& group = camera.add<Group>();
        ::test::addRectangle(group, {20, 20, far, 50}, ::test::red);
        const gui_objects::Image picture = draw();
        EXPECT_EQ(::test::countPixels(picture, ::test::red), 80 * 30) << far;
        EXPECT_EQ(::test::countPixels(picture, ::test::blue), 100) << far;
        camera.removeChild(group);
    }
}

TEST_F(FarGeometry, AFaceThatIsNotFiniteIsLeftOutAlone) {
    Camera& camera = addPixelCamera();
    auto& faces = camera.add<TriangleStrip>();
    for (const double bad : {HUGE_VAL, std::nan("")}) {
        // The first three vertices make a face up to y = 50. The next three lie between 60 and 90
        // and hold the bad corner, so ink above 50 would mean that their face was drawn.
        faces.setVertices({{0, 0}, {0, 50}, {1e8, 0}, {0, 60}, {0, 90}, {bad, 60}});
        EXPECT_EQ(::test::inkBounds(draw()), Rectangle2i(0, 0, 100, 50)) << bad;
    }
}

} // namespace
} // namespace kz::openscenegraph
