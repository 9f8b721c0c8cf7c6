/*
 * Paints small scenes on a surface of 64 by 64 and compares the pixels with values worked out from
 * OpenGL's rules. A scene is a `Painting`, a function that sets state on a `Painter` and draws;
 * `paint` runs it and gives the image. Many tests build paintings from a shared base and one
 * change, so that a failure points at a single setting. Results are judged by the bounds of the
 * ink, by counts of pixels, or by the colour at chosen points. Unless a painting sets others, x
 * and y are in pixels, with y up.
 */
#include "Painting.h"
#include "cairo/Fonts.h"

#include <numbers>

namespace {

using namespace gui_objects;
using namespace kz::renderer;
using namespace test;

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();
constexpr unsigned inOrder[] = {0, 1, 2, 3, 4};

// The span refers to the constant array above, so it stays valid after the return. The count may
// be at most 5.
std::span<const unsigned> first(std::size_t count) {
    return {inOrder, count};
}

struct InkCase {
    const char* name;
    Painting painting;
    // Upper bounds are exclusive, and an empty rectangle means that nothing may be drawn.
    Rectangle2i ink;
};

void expectInk(std::initializer_list<InkCase> cases) {
    for (const InkCase& c : cases)
        EXPECT_EQ(inkBounds(paint(c.painting)), c.ink) << c.name;
}

/// The square from 8 to 56, after a change of settings.
Painting boxAfter(const Painting& change) {
    // The change is captured by copy, because the painting is run after the argument has gone.
    return [=](Painter& p) {
        change(p);
        p.drawBox(8, 8, 56, 56);
    };
}

TEST(PainterRenderer, PlacesAndCutsFaces) {
    const Rectangle2i whole(8, 8, 56, 56);
    const auto planeAt = [](int index, bool enabled) {
        return boxAfter([=](Painter& p) {
            // The plane is enabled before the planes are cleared and set, so the flag has to
            // survive the clearing. The plane keeps x from 0.25 on in a view from -1 to 1, which
            // is pixel 32 + 0.25 * 32 = 40.
            p.setClipPlaneEnabled(enabled, index);
            p.clearClipPlanes();
            p.setClipPlane(Plane3d({1, 0, 0}, 0.25), index);
        });
    };
    const auto culled = [](bool back, Winding front) {
        return boxAfter([=](Painter& p) {
            // The box runs clockwise, so it shows its front when clockwise faces are the front
            // ones, and its back otherwise.
            p.setCullFaceEnabled(true);
            p.setCullBackFaces(back);
            p.setFrontFace(front);
        });
    };
    const auto moved = [](Vector3d offset) {
        return boxAfter([=](Painter& p) { p.setModelViewMatrix(Matrix4x4d::createTranslation(offset)); });
    };
    expectInk({
        {"moved", moved({3, -2, 0}), {11, 6, 59, 54}},
        {"beyond the far plane", moved({0, 0, -65}), {}},
        {"viewport",
         [](Painter& p) {
             // The viewport squeezes the 64 units of height into 32 pixels, so the box's lower
             // edge at 32 lands on row 16. The rest of the box is cut at the viewport's borders.
             p.setViewport({32, 0, 48, 32}), p.drawBox(-99, 32, 99, 99);
         },
         {32, 16, 48, 32}},
        {"scissor",
         boxAfter([](Painter& p) {
             p.setScissorRectangle({0, 10, 20, 99}), p.setScissorEnabled(true);
         }),
         {8, 10, 20, 56}},
        {"clip plane", planeAt(5, true), {40, 8, 56, 56}},
        {"disabled plane", planeAt(5, false), whole},
        {"plane 6", planeAt(6, true), whole},
        {"back faces culled", culled(true, Winding::Clockwise), whole},
        {"front faces culled", culled(false, Winding::Clockwise), {}},
        {"other winding", culled(true, Winding::CounterClockwise), {}},
        {"far off the surface", [](Painter& p) { p.drawBox(-1e9, 8, 20, 1e9); }, {0, 8, 20, 64}},
    });
}

TEST(PainterRenderer, StripsFansAndConcaveQuadsCoverWhatOpenGLCovers) {
    const auto area = [](Painter::Floats vertices, const Painting& draw) {
        return countPixels(paint([&](Painter& p) {
                               // With culling on, a triangle that comes out with the wrong winding
                               // vanishes and the area falls short. In a strip every second
                               // triangle has to be turned for this reason.
                               p.setCullFaceEnabled(true);
                               p.setVertices(vertices);
                               draw(p);
                           }),
                           black);
    };
    EXPECT_EQ(area({0, 0, 0, 0, 10, 0, 20, 0, 0, 20, 10, 0},
                   [](Painter& p) { p.drawStripOrFan(0, first(4), StripKind::Strip); }),
              200);
    EXPECT_EQ(area({0, 0, 0, 0, 10, 0, 20, 10, 0, 20, 0, 0},
                   [](Painter& p) { p.drawStripOrFan(0, first(4), StripKind::Fan); }),
              200);
    // The last corner is a notch: the outer triangle has 800 pixels and the notch takes away 400.
    // Split from the first corner to the third, the quad would cover the notch. The slack of 20 is
    // for the slanted edges.
    EXPECT_NEAR(
        area({0, 0, 0, 20, 40, 0, 40, 0, 0, 20, 20, 0}, [](Painter& p) { p.drawQuad(0, 0, 1, 2, 3); }), 400,
        20);
}

TEST(PainterRenderer, ColorsFollowTheirBinding) {
    const auto painted = [](Binding binding, const Painting& change) {
        return paint([&](Painter& p) {
                   // The quad below is primitive 2, so its own colour is the translucent blue,
                   // while the overall colour is the first entry, red. As vertex colours, the left
                   // side is red and the right side blue.
                   p.setColors({red, red, {0, 0, 255, 128}, {0, 0, 255, 128}}, binding);
                   change(p);
                   p.setVertices({0, 0, 0, 0, 64, 0, 64, 64, 0, 64, 0, 0});
                   p.drawQuad(2, 0, 1, 2, 3);
               })
            .at(16, 40);
    };
    const Painting plain = [](Painter&) {};
    EXPECT_EQ(painted(Binding::Overall, plain), red);
    EXPECT_THAT(painted(Binding::PerPrimitive, plain), IsNearColor(Color4b{127, 127, 255}, 1));
    // The pixel's centre is 16.5 / 64, or 26 percent, of the way from red to blue: 189 of red and
    // 66 of blue. With blending off, alpha has no effect on it.
    EXPECT_THAT(painted(Binding::PerVertex, [](Painter& p) { p.setBlendingEnabled(false); }),
                IsNearColor(Color4b{189, 0, 66}, 1));
    // Flat shading takes the colour from the end of the quad, not from its first vertex, which is
    // red.
    EXPECT_THAT(painted(Binding::PerVertex, [](Painter& p) { p.setSmoothShading(false); }),
                IsNearColor(Color4b{127, 127, 255}, 1));
}

TEST(PainterRenderer, LightsAsOpenGLDoes) {
    const auto lit = [](const Painting& change) {
        return paint([&](Painter& p) {
                   p.setMaterial(
                       {.ambient = {1, 0, 0}, .diffuse = {0, 1, 0}, .specular = {0, 0, 1}, .shininess = 4});
                   // Sixty degrees from the normal, so the halfway vector is thirty.
                   p.setLight(2, std::make_unique<DirectionalLight>(Radiance{1, 1, 1}, Radiance{1, 1, 1},
                                                                    Vector3d{std::numbers::sqrt3, 0, 1}));
                   p.setLightEnabled(2, true);
                   p.setLightingEnabled(true);
                   // The length of 5 must not matter. If the normal were used as it is, the
                   // diffuse term would be five times too strong.
                   p.setNormal({0, 0, 5});
                   change(p);
                   p.drawAll();
               })
            .at(32, 32);
    };
    const auto fromBehind = [](bool twoSided) {
        return [=](Painter& p) {
            // The normal points away from the light, and the winding makes the box a back face.
            // Two-sided lighting turns the normal round for back faces, which brings the full
            // result back.
            p.setNormal({0, 0, -1});
            p.setFrontFace(Winding::CounterClockwise);
            p.setTwoSidedLighting(twoSided);
        };
    };
    // Red is OpenGL's default ambient light of 0.2, or 51. Green is cos 60° = 0.5, or 128. Blue is
    // cos 30° to the fourth power, 0.5625, or 143.
    const Color4b all{51, 128, 143}, ambient{51, 0, 0};
    const kz::PainterRenderer::Colormap dark(std::array{black});
    const auto textured = [&](TexelUse use) {
        // The argument `use` is copied because it ends with this call, while `dark` is kept by
        // reference and lives until the end of the test.
        return [&, use](Painter& p) {
            p.setTextureCoordinates({0, 0, 0, 0}, 1);
            p.setColormap(&dark);
            // The texture is black, so it wipes out the ambient and diffuse terms. The blue 143
            // survives because it is kept apart and added afterwards.
            p.setSeparateSpecular(true);
            p.setTextureFunction({use, use});
        };
    };
    const std::tuple<const char*, Painting, Color4b> cases[] = {
        {"all three terms", [](Painter&) {}, all},
        {"light off", [](Painter& p) { p.setLightEnabled(2, false); }, ambient},
        {"from behind", fromBehind(false), ambient},
        {"two-sided", fromBehind(true), all},
        {"normals under a mirroring stretch",
         [](Painter& p) {
             p.setModelViewMatrix(Matrix4x4d::createScale({2, 1, -1}));
             // Normals go through the inverse transpose of the matrix: (2√3, 0, -1) becomes (√3,
             // 0, 1), which points straight at the light. Diffuse is then full, and the halfway
             // vector is still 30° away.
             p.setNormal({2 * std::numbers::sqrt3_v<float>, 0, -1});
         },
         {51, 255, 143}},
        {"colour as material",
         [](Painter& p) { p.setColors({red}), p.setColorMaterialEnabled(true); },
         {179, 0, 143}},
        {"point light",
         [](Painter& p) {
             // Lighting is worked out at the vertices. Each corner is 32√2 away sideways and 32√2
             // below the light, so it gets cos 45°, or 180, and the middle takes the same value.
             // Lit per pixel, the middle would be 255.
             p.setLight(2, std::make_unique<PointLight>(Radiance{1, 1, 1}, Radiance{},
                                                        Point3d{32, 32, 32 * std::numbers::sqrt2}));
         },
         {51, 180, 0}},
        {"highlight over a texture", textured(TexelUse::Modulate), {0, 0, 143}},
        // As in OpenGL, the separate highlight is added after whatever the texture did.
        {"texture replaces", textured(TexelUse::Replace), {0, 0, 143}},
    };
    for (const auto& [name, change, expected] : cases)
        EXPECT_THAT(lit(change), IsNearColor(expected, 1)) << name;
}

TEST(PainterRenderer, TexturesFollowThePerspectiveOfAFloorThatPassesTheEye) {
    const auto texture = kz::PainterRenderer::createTexture(std::array{red, green, blue, black}, 2, 2);
    const Image image = paint([&](Painter& p) {
        p.setProjectionMatrix(Matrix4x4d::createPerspective(std::numbers::pi / 2, 1, 0.5, 100));
        p.setTexture(texture.get());
        p.setTextureCoordinates({0, 0, 0, 1, 1, 1, 1, 0}, 2);
        // The floor runs from 4 behind the eye to 8 in front of it, so it has to be cut at the
        // near plane before dividing by the distance. The far edge is 32 / 8 = 4 pixels below the
        // horizon at 32, which gives the upper bound of 28.
        p.setVertices({-4, -1, 4, -4, -1, -8, 4, -1, -8, 4, -1, 4});
        p.drawQuad(0, 0, 1, 2, 3);
    });
    // The texture's middle lies at a distance of 2, and so 16 pixels below the horizon.
    EXPECT_EQ(inkBounds(image), Rectangle2i(0, 0, 64, 28));
    // The four texels meet at (32, 16). Without the perspective correction this meeting point
    // would lie elsewhere.
    EXPECT_THAT((std::array{image.at(31, 15), image.at(32, 15), image.at(31, 16), image.at(32, 16)}),
                testing::ElementsAre(red, green, blue, black));
}

TEST(PainterRenderer, LinesAndPointsHaveTheirSizesAndEnds) {
    const auto line = [](float width, LineCap cap, bool aligned = false) {
        return [=](Painter& p) {
            p.setLineWidth(width);
            p.setLineCap(cap);
            // Alignment moves the ends to pixel centres, 10.5 and 50.5. The square caps then reach
            // from 10 to 51, and the width of 0.2 is drawn as a full pixel.
            p.setAlignVertexCenters(aligned);
            p.setVertices({10, 20, 0, 50, 20, 0});
            p.drawLine(0, 0, 1);
        };
    };
    const auto corner = [](LineJoin join) {
        return [=](Painter& p) {
            p.setLineWidth(10);
            p.setLineJoin(join);
            // The scissor leaves just the tip of the right angle at (32, 30). With a half width of
            // 5, a mitre rises by 5√2 to 37.1, a round join by 5 to 35, and a bevel by 5 / √2 to
            // 33.5.
            p.setScissorRectangle({30, 20, 34, 64}), p.setScissorEnabled(true);
            p.setVertices({2, 0, 0, 32, 30, 0, 62, 0, 0});
            p.drawLineStrip(0, first(3));
        };
    };
    expectInk({
        {"butt", line(6, LineCap::Butt), {10, 17, 50, 23}},
        {"square", line(6, LineCap::Square), {7, 17, 53, 23}},
        {"between two rows", line(1, LineCap::Butt), {10, 19, 50, 21}},
        {"aligned", line(0.2F, LineCap::Square, true), {10, 20, 51, 21}},
        {"mitre", corner(LineJoin::Miter), {30, 20, 34, 38}},
        {"round join", corner(LineJoin::Round), {30, 20, 34, 35}},
        {"bevel", corner(LineJoin::Bevel), {30, 20, 34, 34}},
    });

    const auto point = [](bool round) {
        return paint([&](Painter& p) {
            p.setPointSize(10);
            p.setPointSmoothing(round);
            p.setVertices({20, 30, 0});
            p.drawPoint(0, 0);
        });
    };
    // A square point covers 10 by 10 pixels. The smoothed one has the same bounds but leaves its
    // corners white.
    EXPECT_EQ(countPixels(point(false), black), 100);
    EXPECT_EQ(inkBounds(point(true)), Rectangle2i(15, 25, 25, 35));
    EXPECT_EQ(point(true).at(15, 25), white);
}

TEST(PainterRenderer, DashesFollowTheBitsAcrossVerticesAndColors) {
    // Bits are used from the lowest up, each for two pixels: 0 and 1 are blank, 2 to 7 are drawn.
    // The middle vertex at 21 falls inside the dash from 16 to 23, so a pattern that restarted
    // there would show.
    constexpr std::uint16_t pattern = 0x6F6E;
    const Painting draws[] = {
        [](Painter& p) { p.drawLineStrip(0, first(3)); },
        [](Painter& p) { p.drawLine(1, 1, 2, 21), p.drawLine(0, 0, 1); },
        [](Painter& p) {
            p.setColors({red, green, blue}, Binding::PerVertex), p.drawLineStrip(0, first(3));
        },
    };
    for (const Painting& draw : draws) {
        const Image image = paint([&](Painter& p) {
            p.setLineStipple(pattern, 2);
            // Round caps must not lengthen the dashes, since the check below expects blank pixels
            // right beside them.
            p.setLineCap(LineCap::Round);
            p.setVertices({0, 5.5, 0, 21, 5.5, 0, 64, 5.5, 0});
            draw(p);
        });
        for (int x = 0; x < Painter::size; ++x)
            EXPECT_EQ(colorDistance(image.at(x, 5), white) > 100, (pattern >> (x / 2 % 16) & 1) != 0) << x;
    }
}

TEST(PainterRenderer, ALoopChangesColorWithoutGaps) {
    const Image image = paint([](Painter& p) {
        p.setLineWidth(6);
        p.setColors({red, blue, blue, blue}, Binding::PerVertex);
        p.setVertices({10, 10, 0, 50.3F, 10, 0, 50, 50, 0, 10, 50, 0});
        p.drawLineLoop(0, first(4));
    });
    // Row 8 lies inside the side, which is 6 wide around y = 10. White showing through between two
    // stretches of colour would raise green above 0.
    for (int x = 8; x < 52; ++x)
        EXPECT_EQ(image.at(x, 8).green, 0) << x;
    // Halfway along the first side red and blue are mixed equally. The pixel at (10, 30) checks
    // the same on the side that closes the loop from the last vertex back to the first.
    EXPECT_THAT(image.at(30, 10), IsNearColor(Color4b{128, 0, 128}, 12));
    EXPECT_THAT(image.at(10, 30), IsNearColor(Color4b{128, 0, 128}, 12));
}

TEST(PainterRenderer, LeavesOutWhatIsNotFiniteAndRefusesBadIndices) {
    for (const float bad : {nan, infinity}) {
        const Image image = paint([&](Painter& p) {
            p.setLineWidth(2);
            p.setVertices({0, 9, 0, 10, 9, 0, bad, 30, 0, 30, 9, 0, 40, 9, 0});
            p.drawLineStrip(0, first(5));
            p.drawTriangle(0, 0, 1, 2);
            p.drawPoint(0, 2);
        });
        // The two segments that touch the bad vertex are dropped, and the strip goes on after it.
        // The remaining two are 10 long and 2 wide, 40 pixels in all.
        EXPECT_EQ(countPixels(image, white), 64 * 64 - 40);
    }
    paint([](Painter& p) {
        p.setVertices({0, 0, 0, 0, 9, 0, 9, 0, 0});
        // There are three vertices, so index 3 is one too far. The line below has valid vertices,
        // but primitive 1 has no colour in a list of one.
        EXPECT_THROW(p.drawTriangle(0, 0, 1, 3), std::out_of_range);
        p.setColors({red}, Binding::PerPrimitive);
        EXPECT_THROW(p.drawLine(1, 0, 1), std::out_of_range);
    });
}

TEST(PainterRenderer, TextLiesOnItsBoxAndGoesWithItsAnchor) {
    const auto font = kz::GetZEPHFontFactoryInstance().createFont(u"DejaVu Sans", FontWeightType::Bold,
                                                                  FontAngleType::Normal, 24);
    const auto text = [&](bool clipping) {
        return paint([&](Painter& p) {
            // This plane keeps the right half, from pixel 32 on, while the anchor is at 20. With
            // text clipping on, the whole text goes with its anchor, although part of the box lies
            // in the half that is kept.
            p.setClipPlane(Plane3d({1, 0, 0}, 0), 0);
            p.setTextClipping(clipping);
            p.setTextFont(font.get());
            p.setTextPosition(20, 20, 0);
            p.setTextBackground(true, green);
            p.setTextEdge(true, blue);
            p.setLineWidth(2);
            // The box's corners come row by row, lower left, lower right, upper left, upper right,
            // and not round the outline.
            p.setVertices({10, 10, 0, 50, 10, 0, 10, 50, 0, 50, 50, 0});
            p.drawStrings({u"L"});
        });
    };
    const Image image = text(false);
    // The edge is 2 wide and centred on the box, so it adds a pixel on each side.
    EXPECT_EQ(inkBounds(image), Rectangle2i(9, 9, 51, 51));
    EXPECT_EQ(image.at(10, 30), blue);
    EXPECT_EQ(image.at(30, 19), green);
    EXPECT_EQ(image.at(30, 20), black) << "the foot of the L stands on the anchor's row";
    EXPECT_EQ(image.at(32, 34), green);
    EXPECT_TRUE(inkBounds(text(true)).isEmpty());
}

} // namespace
