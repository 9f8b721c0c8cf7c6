/*
 * Draws the same paintings as a picture and as a PDF page, and checks that both show what is
 * expected. `paintPdf` writes the page to the fixture's file and renders it back to pixels, and
 * `countPdfImages` then looks into that same file. It therefore has to be called after `paintPdf`,
 * and tells about the last page written. Where the two outputs are compared directly, small
 * differences in level and position are allowed.
 */
#include "Painting.h"
#include "support/Pdf.h"
#include "support/Process.h"

#include <fstream>
#include <numbers>
#include <numeric>

namespace {

using namespace gui_objects;
using namespace test;
using kz::renderer::Binding;

class ImageWriters : public testing::Test {
protected:
    static constexpr int pixelsPerInch = 96;

    // The stream is a temporary that is closed at the end of its statement, so the page is
    // complete on disk before it is rendered. A zoom of 3 renders at 288 pixels per inch, where
    // thin gaps between faces would show up more clearly.
    Image paintPdf(const Painting& painting, int zoom = 1) {
        std::ofstream(path_) << paintWith(kz::PdfWriter(Painter::size, Painter::size, pixelsPerInch),
                                          painting);
        return renderPdf(path_, zoom * pixelsPerInch);
    }

    TemporaryFolder folder_;
    // Built from `folder_`, which must therefore be declared first.
    std::string path_ = folder_ / "page.pdf";
};

/// Crooked cells that cover the surface, in a scattered order. Cell i is primitive i.
void drawMesh(Painter& p) {
    // There are 9 by 9 vertices. The outer ones lie near -8 and 72 and are shifted by at most 2,
    // so the mesh reaches past the surface of 64 on every side.
    constexpr unsigned side = 8, numCells = side * side;
    Painter::Floats vertices;
    for (unsigned row = 0; row <= side; ++row)
        for (unsigned column = 0; column <= side; ++column)
            vertices.insert(vertices.end(), {-8 + 10.0F * column + 2 * std::sin(1.0F * row),
                                             -8 + 10.0F * row + 2 * std::cos(2.0F * column), 0});
    p.setVertices(vertices);
    for (unsigned i = 0; i < numCells; ++i) {
        // As 23 and 64 share no factor, each cell comes up exactly once. A row has one vertex more
        // than it has cells, hence `cell / side`: cell 10 is in row 1, column 2, and starts at
        // vertex 11.
        const unsigned cell = i * 23 % numCells, a = cell + cell / side, b = a + side + 1;
        if (cell % 2 == 0)
            p.drawQuad(cell, a, b, b + 1, a + 1);
        else
            p.drawStripOrFan(cell, std::array{a, a + 1, b, b + 1}, kz::renderer::StripKind::Strip);
    }
}

/// Blues that the eye cannot tell apart.
std::vector<Color4b> nearlyBlue(std::size_t count, std::uint8_t alpha) {
    std::vector<Color4b> colors;
    // Blue alternates between 255 and 254, so the colours differ for the writer but stay within
    // the tolerance of the test.
    for (std::size_t i = 0; i < count; ++i)
        colors.push_back({0, 0, std::uint8_t(255 - i % 2), alpha});
    return colors;
}

TEST_F(ImageWriters, MeshesHaveNoSeams) {
    // An alpha of 128 over white leaves 255 * 127 / 255 = 127 of red and green, and a second layer
    // leaves 63. A mesh has 64 faces and 81 vertices, which the colour lists must cover.
    const struct {
        const char* name;
        std::vector<Color4b> colors;
        Binding binding;
        int layers;
        Color4b expected;
    } cases[] = {
        {"opaque", {blue}, Binding::Overall, 1, blue},
        {"translucent", {{0, 0, 255, 128}}, Binding::Overall, 1, {127, 127, 255}},
        {"translucent twice", {{0, 0, 255, 128}}, Binding::Overall, 2, {63, 63, 255}},
        {"a colour for each face", nearlyBlue(65, 255), Binding::PerPrimitive, 1, blue},
        {"shaded", nearlyBlue(81, 255), Binding::PerVertex, 1, blue},
        {"shaded, translucent twice", nearlyBlue(81, 128), Binding::PerVertex, 2, {63, 63, 255}},
    };
    for (const auto& c : cases) {
        const Painting painting = [&](Painter& p) {
            p.setColors(c.colors, c.binding);
            for (int layer = 0; layer < c.layers; ++layer)
                drawMesh(p);
        };
        // A seam would be 16 levels brighter in a translucent mesh, and 64 in an opaque one.
        for (const Image& image : {paint(painting), paintPdf(painting), paintPdf(painting, 3)})
            EXPECT_EQ(countPixels(image, c.expected, 8), image.getWidth() * image.getHeight()) << c.name;
        EXPECT_EQ(countPdfImages(path_), 0) << c.name;
    }
}

TEST_F(ImageWriters, APdfShowsWhatThePictureShowsAndOnlyFineTexturesAreImages) {
    const auto makeTexture = [](int width, int height) {
        std::vector<Color4b> texels;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                texels.push_back({std::uint8_t(255 * x / width), std::uint8_t(255 * y / height), 0});
        return kz::PainterRenderer::Texture(texels, width, height);
    };
    const struct {
        int width, height;
        bool isImage;
    } cases[] = {{5, 1, false}, {256, 1, false}, {3, 4, false}, {200, 200, true}};
    // Divided by their distance, the corners fall at about (-2, -2), (-1.3, 1.7), (1.25, 1.25) and
    // (1.3, -1.3). These are outside the view from -1 to 1, so the visible borders come from the
    // scissor.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        const auto texture = makeTexture(c.width, c.height);
        const Painting painting = [&](Painter& p) {
            p.setScissorRectangle({4, 0, 64, 60});
            p.setScissorEnabled(true);
            p.setProjectionMatrix(Matrix4x4d::createPerspective(std::numbers::pi / 2, 1, 0.5, 100));
            p.setVertices({-2, -2, -1, -4, 5, -3, 5, 5, -4, 2, -2, -1.5});
            p.setTexture(&texture);
            p.setTextureCoordinates({0, 0, 0, 1, 1, 1, 1, 0}, 2);
            p.setColors({white, white, white, {128, 128, 128}}, Binding::PerVertex);
            p.drawQuad(0, 0, 1, 2, 3);
        };
        // Poppler fills every pixel that a patch touches, so borders may lie a pixel further on.
        EXPECT_TRUE(picturesAgree(paintPdf(painting), paint(painting), {.tolerance = 8, .reach = 1}));
        EXPECT_EQ(countPdfImages(path_) > 0, c.isImage);
    }
}

TEST_F(ImageWriters, ALongLineLosesNoSegment) {
    // Back and forth, so that each stretch of a row is drawn by one segment only.
    Painter::Floats vertices;
    // Steps run from x = -2 to 66, so the turns between rows lie off the surface. At y = row + 0.5
    // the line fills one row of pixels, and a lost segment would leave two of them white.
    for (int row = 0; row < Painter::size; ++row)
        for (int step = 0; step <= 34; ++step)
            vertices.insert(vertices.end(), {2.0F * (row % 2 == 0 ? step : 34 - step) - 2, row + 0.5F, 0});
    std::vector<unsigned> indices(vertices.size() / 3);
    std::iota(indices.begin(), indices.end(), 0);
    const Image image = paint([&](Painter& p) {
        p.setVertices(vertices);
        p.drawLineStrip(0, indices);
    });
    EXPECT_EQ(countPixels(image, black), Painter::size * Painter::size);
}

TEST_F(ImageWriters, DashesOfALoopStartWhereItStarts) {
    // From the lower left corner the loop begins with a dash, and comes back to it through a gap.
    const Painting painting = [](Painter& p) {
        p.setLineWidth(2);
        // The low eight bits are set: 8 pixels of dash, then 8 of gap. The loop is 4 * 36 = 144
        // long, nine whole periods, so it ends with a gap.
        p.setLineStipple(0x00FF, 1);
        p.setVertices({10, 10, 0, 46, 10, 0, 46, 46, 0, 10, 46, 0});
        p.drawLineLoop(0, std::array{0U, 1U, 2U, 3U});
    };
    const Image picture = paint(painting);
    ASSERT_EQ(picture.at(11, 10), black);
    // This pixel is about 106 along the loop, 10 into a period and so in a gap. Going round the
    // other way it would be about 37 along, within a dash.
    ASSERT_EQ(picture.at(11, 46), white);
    EXPECT_TRUE(picturesAgree(paintPdf(painting), picture, {.tolerance = 8, .reach = 1}));
}

TEST_F(ImageWriters, RefuseSizesThatCannotBePainted) {
    // An empty page is refused on construction as a bad argument, whereas the oversized picture
    // gives a runtime error.
    EXPECT_THROW(kz::PdfWriter(0, 10, pixelsPerInch), std::invalid_argument);
    EXPECT_THROW(kz::PictureWriter(100000, 10).createSurface(), std::runtime_error);
}

} // namespace
