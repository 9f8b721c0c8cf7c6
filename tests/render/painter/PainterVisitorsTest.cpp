/*
 * Runs the painters over scenes with failing drawables, odd state, textures, clip planes and
 * various primitive sets, and compares pixels and reported exceptions. The parameterised tests run
 * through both visitors, in scene order and sorted by depth, and branch on the parameter where the
 * two are expected to differ. The remaining tests look at the cull that precedes painting: which
 * nodes it puts in which layer, and how it tightens projection matrices for its own lifetime. The
 * last one calls the projection clamp directly.
 */
#include "PaintedScene.h"
#include "render/painter/PaintersProjectionMatrixClamp.h"
#include "scene/NodeRecords.h"

#include <osg/BlendFunc>
#include <osg/ClipNode>
#include <osg/CullFace>
#include <osg/DrawPixels>
#include <osg/Fog>
#include <osg/FrontFace>
#include <osg/LOD>
#include <osg/LightSource>
#include <osg/Material>
#include <osg/Projection>
#include <osg/ShapeDrawable>
#include <osg/TexGenNode>
#include <osg/Texture2D>

namespace {

using namespace kz::openscenegraph;
using namespace test;
using namespace testing;
using Orvanta::System::Level;

/// Runs in the order of the scene, and sorted by depth.
class PainterVisitors : public PaintedScene, public WithParamInterface<bool> {
protected:
    // Hides the base's paint(bool), so that a parameterised test cannot pick the wrong visitor;
    // true means sorted by depth.
    gui_objects::Image paint() { return PaintedScene::paint(GetParam()); }

    /// Puts all that the camera holds below a clip node with this plane.
    void clipAll(unsigned number, const osg::Plane& plane) {
        const osg::ref_ptr node = new osg::ClipNode;
        node->addClipPlane(new osg::ClipPlane(number, plane));
        // A child joins the node before it leaves the camera, so it is not freed in between. The
        // node itself is attached after the loop, which would otherwise move it too. A second call
        // nests the first clip node below the new one.
        for (; camera->getNumChildren() > 0; camera->removeChild(0U))
            node->addChild(camera->getChild(0));
        camera->addChild(node);
    }

    static osg::ref_ptr<osg::Image> makeImage(GLenum format) {
        osg::ref_ptr image = new osg::Image;
        image->allocateImage(1, 1, 1, format, GL_UNSIGNED_BYTE);
        // Opaque green; in a format without alpha the colour is all that is kept.
        image->setColor({0, 1, 0, 1}, 0);
        return image;
    }
};

INSTANTIATE_TEST_SUITE_P(Both, PainterVisitors, Bool());

TEST_P(PainterVisitors, ReportAFailingGeodeAndPaintItsSiblings) {
    const osg::ref_ptr pixels = new osg::DrawPixels;
    pixels->setImage(makeImage(GL_RGBA));
    pixels->setPosition({50, 50, 0});
    // Runs before the loop below resets the scene. The returned ref_ptr keeps the geometry alive
    // when its camera goes.
    const auto broken = [&](GLenum mode, unsigned count) {
        osg::ref_ptr geometry = &add(mode, box(40, 40, 60, 60));
        geometry->setPrimitiveSet(0, new osg::DrawArrays(mode, 0, count));
        geometry->setInitialBound({40, 40, 0, 60, 60, 0});
        return geometry;
    };
    // The two visitors meet the same drawable in different ways, so the expected text depends on
    // the parameter.
    const std::pair<osg::ref_ptr<osg::Drawable>, Matcher<std::string>> cases[] = {
        {pixels, GetParam() ? "DrawPixels" : "image"},
        {new osg::ShapeDrawable(new osg::Box({50, 50, 0}, 10)), "ShapeDrawable"},
        {broken(GL_POLYGON, 4),
         GetParam() ? HasSubstr("Unknown GL mode") : HasSubstr("PrimitiveSet::POLYGON")},
    };
    for (const auto& [drawable, text] : cases) {
        reset();
        // The parent is the geode that add() made. The failing drawable is put between its red and
        // blue squares.
        osg::Group& geode = *add(GL_QUADS, box(0, 0, 10, 10), red).getParent(0);
        kz::addUserData(geode, new kz::NodeUserData(Cookie(7)));
        geode.addChild(drawable);
        geode.addChild(&add(GL_QUADS, box(10, 0, 20, 10), blue));
        // add() also gave the blue square a geode of its own, child 1. Without this removal it
        // would be painted from there.
        camera->removeChild(1);
        add(GL_QUADS, box(20, 0, 30, 10), green);

        const gui_objects::Image picture = paint();
        // Red came before the failure and is kept, blue came after it in the same geode and is
        // lost, and green in the next geode is painted.
        EXPECT_THAT((std::vector{picture.at(5, 5), picture.at(15, 5), picture.at(25, 5)}),
                    ElementsAre(red, white, green));
        // Stops the test unless there is exactly one exception, as the lines below read the first.
        ASSERT_THAT(getTexts(), ElementsAre(text));
        EXPECT_EQ(exceptions[0].getIdentifier(), "KORVAX:KZ:UnimplementedRenderingFeature");
        EXPECT_EQ(exceptions[0].getCookie(), Cookie(7));
    }
}

TEST_P(PainterVisitors, ReportUnsupportedStateAsTheWarningLevelAsks) {
    // It is stored under the type of a material but is a fog, so it sits beside the real fog in
    // the state set and cannot be used as a material.
    struct Impostor : osg::Fog {
        Type getType() const override { return MATERIAL; }
    };
    osg::StateSet& stateSet = *add(GL_QUADS, box(0, 0, 10, 10), red).getOrCreateStateSet();
    stateSet.setAttribute(new Impostor);
    stateSet.setAttributeAndModes(new osg::Fog);
    stateSet.setAttributeAndModes(new osg::BlendFunc);
    // This mode has no name in the message and is reported by its number, 3024.
    stateSet.setMode(GL_DITHER, osg::StateAttribute::ON);
    // None of the expected texts mentions this mode, so it has to pass in silence at all three
    // levels.
    stateSet.setMode(GL_CLIP_PLANE0 + 6, osg::StateAttribute::ON);

    const auto unhandled = [](const std::string& what) {
        return what + " is not handled in the current renderer.";
    };
    std::vector<std::string> warnings{"Attribute not of correct type Material", unhandled("Attribute Fog"),
                                      unhandled("Mode Fog"), unhandled("Mode 3024")};
    std::vector<std::string> all = warnings;
    all.insert(all.end(), {unhandled("Attribute BlendFunc"), unhandled("Mode Blend")});

    // Error lets nothing through, Warning four texts, and Info two more for blending.
    for (const auto& [level, texts] : {std::pair{Level::Error, std::vector<std::string>()},
                                       {Level::Warning, warnings},
                                       {Level::Info, all}}) {
        warningLevel = level;
        // The level changes what is reported, but the square is painted in each case.
        EXPECT_EQ(countPixels(paint(), red), 100);
        EXPECT_THAT(getTexts(), UnorderedElementsAreArray(texts));
    }
}

TEST_P(PainterVisitors, TakeTexturesOfCommonLayoutsReportOthersAndKeepTheirCopy) {
    // White leaves the texture's colour as it is when the two are multiplied.
    osg::Geometry& face = add(GL_QUADS, box(0, 0, 10, 10), white);
    // All four coordinates are zero, which is enough for an image of one pixel.
    face.setTexCoordArray(0, new osg::Vec2Array(4));
    const osg::ref_ptr texture = new osg::Texture2D;
    face.getOrCreateStateSet()->setTextureAttributeAndModes(0, texture);

    const osg::ref_ptr packed = new osg::Image;
    packed->allocateImage(1, 1, 1, GL_RGB, GL_UNSIGNED_SHORT_5_6_5);
    // No usable image has been seen yet, so the missing one is reported just as the packed one is.
    for (const osg::ref_ptr<osg::Image>& image : {packed, {}}) {
        texture->setImage(image);
        // The background is white as well; this shows that no other colour got into the picture.
        EXPECT_EQ(countPixels(paint(), white), size * size);
        EXPECT_THAT(getIdentifiers(), ElementsAre("KORVAX:KZ:InvalidTextureException"));
    }
    // The missing image now follows a good one. The face stays green without a report, so the copy
    // from the round before must still be in use. The order of the two matters.
    for (const osg::ref_ptr<osg::Image>& image : {makeImage(GL_RGB), {}}) {
        texture->setImage(image);
        EXPECT_EQ(countPixels(paint(), green), 100);
        EXPECT_THAT(getIdentifiers(), IsEmpty());
    }
}

TEST_P(PainterVisitors, ReportClipPlanesThatCannotBe) {
    add(GL_QUADS, box(0, 0, 10, 10), red);
    // A plane without a normal: 0x + 0y + 0z + 1 is positive everywhere. In scene order it
    // therefore clips nothing, while the sorting visitor reports it and paints nothing.
    clipAll(0, {0, 0, 0, 1});
    EXPECT_EQ(countPixels(paint(), red), GetParam() ? 0 : 100);
    EXPECT_THAT(getIdentifiers(),
                Conditional(GetParam(), ElementsAre("KORVAX:KZ:InvalidClipPlaneException"), IsEmpty()));

    // The plane itself is sound, x >= 0, so it is the number that is reported. The earlier clip
    // node is now below this one, and its own report no longer appears.
    clipAll(6, {1, 0, 0, 0});
    paint();
    EXPECT_THAT(getIdentifiers(), ElementsAre("KORVAX:KZ:BadExceptionException"));
}

TEST_P(PainterVisitors, PaintWhatModelReadersMake) {
    // Counter-clockwise squares: a strip by index, and two fans in one set.
    osg::Geometry& strip = add(GL_POINTS, box(0, 0, 10, 10), blue);
    const GLubyte indices[] = {1, 0, 2, 3};
    strip.setPrimitiveSet(0, new osg::DrawElementsUByte(GL_TRIANGLE_STRIP, 4, indices));
    osg::Geometry& fans = add(
        GL_POINTS,
        {{20, 0, 0}, {30, 0, 0}, {30, 10, 0}, {20, 10, 0}, {40, 0, 0}, {50, 0, 0}, {50, 10, 0}, {40, 10, 0}});
    GLsizei lengths[] = {4, 4};
    fans.setPrimitiveSet(0, new osg::DrawArrayLengths(GL_TRIANGLE_FAN, 0, 2, lengths));
    // Eight colours of all zeros. They must not show, as the lit colour comes from the material.
    fans.setColorArray(new osg::Vec4Array(8), osg::Array::BIND_PER_VERTEX);
    // A plain material that has to give way to the overriding one on the camera.
    fans.getOrCreateStateSet()->setAttribute(new osg::Material);
    const osg::Vec3f normal(0, 0, 1);
    for (osg::Geometry* geometry : {&strip, &fans})
        geometry->setNormalArray(new osg::Vec3Array(1, &normal), osg::Array::BIND_OVERALL);

    const osg::ref_ptr material = new osg::Material;
    material->setAmbient(osg::Material::FRONT_AND_BACK, {0, 0, 0, 1});
    material->setDiffuse(osg::Material::FRONT_AND_BACK, {1, 1, 0, 0.5});
    const osg::ref_ptr redLight = new osg::Light;
    redLight->setDiffuse({1, 0, 0, 1});
    // At right angles to the normal (0, 0, 1), this direction would light nothing by itself. The
    // picture expected below takes the red from here and the direction from elsewhere.
    redLight->setPosition({1, 0, 0, 0});
    camera->addChild(new osg::LightSource);
    osg::StateSet& above = *camera->getOrCreateStateSet();
    above.setMode(GL_LIGHTING, osg::StateAttribute::ON);
    // Default culling removes back faces, and by default a front face is counter-clockwise. The
    // squares are wound that way to survive it; box() as it stands would not.
    for (const osg::ref_ptr<osg::StateAttribute>& attribute : std::vector<osg::ref_ptr<osg::StateAttribute>>{
             material, redLight, new osg::BlendFunc, new osg::CullFace, new osg::FrontFace})
        above.setAttributeAndModes(attribute, osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);

    const gui_objects::Image picture = paint();
    // Red light on the diffuse (1, 1, 0) gives (1, 0, 0), and with alpha 0.5 over white (1, 0.5,
    // 0.5). The 300 pixels are the three squares of 100.
    EXPECT_EQ(countPixels(picture, {255, 128, 128}, 1), 300);
    EXPECT_EQ(countPixels(picture, white), size * size - 300);
    EXPECT_THAT(exceptions, IsEmpty());
}

TEST_P(PainterVisitors, PaintOnlyTheWholeQuadrilateralsOfAStrip) {
    // Seven vertices make two quadrilaterals, from x = 0 to 10 and from 10 to 30. The seventh, at
    // x = 90, lacks a partner and must add nothing.
    add(GL_QUAD_STRIP, {{0, 0, 0}, {0, 10, 0}, {10, 0, 0}, {10, 10, 0}, {30, 0, 0}, {30, 10, 0}, {90, 0, 0}},
        red);
    EXPECT_EQ(countPixels(paint(), red), 30 * 10);
}

TEST_P(PainterVisitors, PaintTheChosenLevelOfDetailAndReportGeneratedCoordinates) {
    const osg::ref_ptr levels = new osg::LOD;
    // The eye is 200 units before the scene, so the distance falls into the second range, and the
    // smaller green square is the one chosen.
    levels->addChild(add(GL_QUADS, box(0, 0, 20, 20), red).getParent(0), 0, 100);
    levels->addChild(add(GL_QUADS, box(0, 0, 10, 10), green).getParent(0), 100, 1000);
    const osg::ref_ptr generator = new osg::TexGenNode;
    generator->addChild(add(GL_QUADS, box(50, 50, 60, 60), red).getParent(0));
    // Drops the camera on which add() hung the geodes; they live on below their new parents.
    reset();
    camera->addChild(generator);
    camera->addChild(levels);

    const gui_objects::Image picture = paint();
    EXPECT_EQ(countPixels(picture, green), 100);
    // Covers both the level not chosen and the square below the generator, which is reported
    // instead of painted.
    EXPECT_EQ(countPixels(picture, red), 0);
    EXPECT_THAT(getTexts(), ElementsAre("TexGenNode"));
}

class PainterCullTest : public PaintedScene {};

TEST_F(PainterCullTest, FindsTheLayersAndWhatIsInView) {
    osg::Geometry& middle = add(GL_QUADS, box(0, 0, 10, 10));
    osg::Geometry& back = add(GL_QUADS, box(0, 0, 10, 10));
    back.getParent(0)->getOrCreateStateSet()->setRenderBinDetails(RenderBin::Back, "TraversalOrderBin");
    // Entirely to the right of the view, which ends at x = 100.
    add(GL_QUADS, box(200, 0, 210, 10));

    PainterCull cull({0, 0, size, size});
    cull.setLayerBinMap(makeLayerBinMap());
    cull.cull(*camera, RenderPass::AllLayers);
    // Back comes first, as it is painted first, although its geode was added second.
    ASSERT_THAT(cull.getLayers(), ElementsAre(PainterLayer::Back, PainterLayer::Middle));
    // A layer's set has the whole path down to the geometry, so that a visitor restricted to it
    // can get there.
    EXPECT_THAT(cull.getLayerNodeSet(PainterLayer::Back),
                UnorderedElementsAre(camera.get(), back.getParent(0), &back));
    EXPECT_THAT(cull.getLayerNodeSet(PainterLayer::Middle),
                UnorderedElementsAre(camera.get(), middle.getParent(0), &middle));
    EXPECT_EQ(cull.getNumNodesVisited(), 3);
    EXPECT_THAT(cull.getNodeSet(), SizeIs(2));
}

TEST_F(PainterCullTest, TightensProjectionsOnlyWhileItLives) {
    add(GL_LINES, {{10, 10, 0}, {20, 20, 10}});
    // Takes the place of the point's geode, which moves below it. Its matrix equals the camera's,
    // so both can be compared with the same value afterwards.
    const osg::ref_ptr inner = new osg::Projection(camera->getProjectionMatrix());
    inner->addChild(add(GL_POINTS, {{10, 10, 50}}).getParent(0));
    camera->setChild(1, inner);
    const osg::ref_ptr clamp = new PaintersProjectionMatrixClamp;
    // Callback and mask are set here to find out whether they are the same again after the cull.
    camera->setClampProjectionMatrixCallback(clamp);
    camera->setInheritanceMask(osg::CullSettings::ALL_VARIABLES);
    const osg::Matrixd before = camera->getProjectionMatrix();

    // getOrtho() gives left, right, bottom, top, near and far; the last two are the depth range.
    const auto depthRange = [](const osg::Matrixd& projection) {
        std::array<double, 6> v{};
        projection.getOrtho(v[0], v[1], v[2], v[3], v[4], v[5]);
        return std::pair(v[4], v[5]);
    };
    {
        PainterCull cull({0, 0, size, size});
        cull.cull(*camera, RenderPass::AllLayers);
        // Seen from z = 200, the line spans distances 190 to 200, and 1.1 is added at both ends.
        EXPECT_THAT(depthRange(camera->getProjectionMatrix()),
                    Pair(DoubleNear(188.9, 1e-4), DoubleNear(201.1, 1e-4)));
        // The point alone has no depth, at distance 150, yet gets the same margin and thus a range
        // of 2.2.
        EXPECT_THAT(depthRange(inner->getMatrix()), Pair(DoubleNear(148.9, 1e-4), DoubleNear(151.1, 1e-4)));
    }
    // The cull has gone out of scope, and both matrices must be exactly what they were, not merely
    // close.
    EXPECT_EQ(camera->getProjectionMatrix(), before);
    EXPECT_EQ(inner->getMatrix(), before);
    EXPECT_EQ(camera->getClampProjectionMatrixCallback(), clamp.get());
    EXPECT_EQ(camera->getInheritanceMask(), osg::CullSettings::ALL_VARIABLES);
}

TEST(PaintersProjectionMatrixClampTest, KeepsTheNearPlaneOfAPerspectiveOffTheEye) {
    const osg::ref_ptr clamp = new PaintersProjectionMatrixClamp;
    osg::Matrixd projection = osg::Matrixd::perspective(30, 1, 1, 1000);
    double znear = 0.001, zfar = 100;
    ASSERT_TRUE(clamp->clampProjectionMatrixImplementation(projection, znear, zfar));
    // Points on the near and far planes map to -1 and 1. The near plane thus ends up at 0.05005
    // instead of close to the 0.001 asked for, and the far one at 102.102, a little beyond 100.
    EXPECT_NEAR((osg::Vec3d(0, 0, -0.05005) * projection).z(), -1, 1e-6);
    EXPECT_NEAR((osg::Vec3d(0, 0, -102.102) * projection).z(), 1, 1e-6);

    // A reversed range and an infinite one are both refused. The pairs are copied, as the clamp
    // takes its two distances by reference and may change them.
    for (auto [from, to] : {std::pair{5.0, 4.8}, {1.0, HUGE_VAL}})
        EXPECT_FALSE(clamp->clampProjectionMatrixImplementation(projection, from, to));
}

} // namespace
