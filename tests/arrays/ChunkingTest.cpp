/*
 * Tests that large vertex arrays are cut into chunks without a change to what is drawn. The first
 * tests drive the chunking class directly and compare its draws and normals with expected lists.
 * The figure tests draw the same ribbon whole and under tiny budgets and compare the pictures, and
 * last draw a million points from the host's own memory.
 */
#include "arrays/Elements.h"
#include "arrays/GeometryChunking.h"
#include "gui_objects/ArrayErrors.h"
#include "support/FigureTest.h"
#include "vy/Typed.h"

#include <osg/Geometry>

namespace kz::openscenegraph {
namespace {

using namespace graphics::scene;
using graphics::datatype::ColorBinding;
using kzutils::GraphicsPrefs;
using ::test::ScopedPreference;
using testing::ElementsAre;

/// Each draw as its first vertex in the whole array and its length, chunk by chunk.
using Draws = std::vector<std::vector<std::pair<long, int>>>;

// The chunk's first vertex is found by subtracting the address of the whole array, which has a
// meaning only because chunks are views of that memory. A copy would give a senseless offset.
Draws drawsOf(unsigned numVertices, GLenum mode, unsigned perPrimitive,
              std::vector<std::uint32_t> strips = {}) {
    const osg::ref_ptr vertices = new osg::Vec3Array(numVertices);
    GeometryChunking chunking;
    chunking.setVertexArray(vertices);
    chunking.setPrimitiveMode(mode, perPrimitive);
    chunking.setStrips(std::move(strips), mode);
    chunking.buildChunks();

    Draws draws(chunking.getNumChunks());
    for (unsigned i = 0; i < draws.size(); ++i) {
        const osg::ref_ptr geometry = new osg::Geometry;
        chunking.applyChunk(*geometry, i);
        const long first = elementsOf<osg::Vec3f>(geometry->getVertexArray()).data() - &vertices->front();
        for (const auto& set : geometry->getPrimitiveSetList())
            draws[i].emplace_back(first + set->index(0), set->getNumIndices());
    }
    return draws;
}

TEST(Chunking, CutsAtTheBudgetIntoViewsOfTheSameMemory) {
    EXPECT_EQ(drawsOf(100000, GL_POINTS, 1), (Draws{{{0, 100000}}}));
    EXPECT_EQ(drawsOf(100001, GL_POINTS, 1), (Draws{{{0, 100000}}, {{100000, 1}}}));
    // The cut is rounded up to whole triangles: 100002 is 3 * 33334. Of the last 49996 vertices
    // one is left over and not drawn.
    EXPECT_EQ(drawsOf(250000, GL_TRIANGLES, 3),
              (Draws{{{0, 100002}}, {{100002, 100002}}, {{200004, 49995}}}));
    // Each later chunk starts at the last vertex of the one before, or the segment between them
    // would be lost.
    EXPECT_EQ(drawsOf(250000, GL_LINE_STRIP, 2, {1, 250001}),
              (Draws{{{0, 100000}}, {{99999, 100000}}, {{199998, 50002}}}));
    // The second strip is cut after 40000 vertices, and two are repeated, so the next chunk starts
    // at 99998. That is 39998 into the strip, an even number, which keeps the winding of the
    // triangles.
    EXPECT_EQ(drawsOf(180000, GL_TRIANGLE_STRIP, 3, {1, 60001, 120001, 180001}),
              (Draws{{{0, 60000}, {60000, 40000}}, {{99998, 20002}, {120000, 60000}}}));
    // Loops and polygons stay whole, however far beyond the budget.
    EXPECT_EQ(drawsOf(250000, GL_LINE_LOOP, 2, {1, 250001}), (Draws{{{0, 250000}}}));
    EXPECT_EQ(drawsOf(250000, GL_POLYGON, 0), (Draws{{{0, 250000}}}));
    // Strip starts count from one, and the last entry is one past the end. The first strip here is
    // empty and the second has two vertices, too few for a triangle; the third covers indices 2 to
    // 6.
    EXPECT_EQ(drawsOf(7, GL_TRIANGLE_STRIP, 3, {1, 1, 3, 8}), (Draws{{{2, 5}}}));
}

/// What a geometry gets for these normals on the strips.
std::vector<osg::Vec3f> bindNormals(const std::vector<osg::Vec3f>& normals, AttributeBinding binding,
                                    GLenum stripMode, const std::vector<std::uint32_t>& strips) {
    const bool faces = stripMode == GL_TRIANGLE_STRIP;
    GeometryChunking chunking;
    // The closing entry gives the number of vertices: {1, 2, 7} makes 6.
    chunking.setVertexArray(new osg::Vec3Array(strips.back() - 1));
    chunking.setPrimitiveMode(faces ? GL_TRIANGLES : GL_LINES, faces ? 3 : 2);
    chunking.setStrips(strips, stripMode);
    chunking.setNormalArray(new osg::Vec3Array(normals.begin(), normals.end()));
    chunking.setNormalBinding(binding);
    chunking.buildChunks();

    const osg::ref_ptr geometry = new osg::Geometry;
    chunking.applyChunk(*geometry, 0);
    const auto bound = elementsOf<osg::Vec3f>(geometry->getNormalArray());
    // Copied out, because the geometry and the chunking end with this function.
    return {bound.begin(), bound.end()};
}

TEST(Chunking, RefusesTooFewValuesPerVertexButRepeatsTheLastOfAStripOrLoop) {
    using enum AttributeBinding;
    const osg::Vec3f x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    EXPECT_THROW(bindNormals({x, y}, PerVertex, GL_TRIANGLE_STRIP, {1, 2, 7}),
                 gui_objects::InvalidArrayShapeException);
    // The strip of one vertex has no triangle and uses up no normal. The strip of five has three:
    // x, y, and y again, each written for three corners.
    EXPECT_THAT(bindNormals({x, y}, PerPrimitive, GL_TRIANGLE_STRIP, {1, 2, 7}),
                ElementsAre(x, x, x, y, y, y, y, y, y));
    // The loop of three vertices has three segments and takes x and y, its closing segment
    // repeating y. The loop of two takes z for both of its segments.
    EXPECT_THAT(bindNormals({x, y, z}, PerPrimitive, GL_LINE_LOOP, {1, 4, 6}),
                ElementsAre(x, x, y, y, y, y, z, z, z, z));
}

class ChunkedFigure : public ::test::FigureTest {
protected:
    /// A lit ribbon of 24 vertices whose every attribute varies, with back faces culled.
    template <class Kind>
    gui_objects::Image drawRibbon(bool strips, bool colormapped) {
        std::vector<gui_objects::Point3d> points, normals;
        std::vector<gui_objects::Color4b> colors;
        std::vector<float> places;
        for (int i = 0; i < 24; ++i) {
            // Separate quadrilaterals need their corners in order around the edge. The swap turns
            // low, high, low, high into low, high, high, low; without it each would cross itself.
            const bool swapped = std::is_same_v<Kind, Quadrilateral> && !strips && i % 4 > 1;
            points.push_back({5.3 + 8 * (i / 2), (i % 2 == 1) != swapped ? 80.3 - i : 10.3 + i});
            normals.push_back(gui_objects::normalized({0.1 * i, 0, 1}));
            colors.push_back({static_cast<std::uint8_t>(10 * i), static_cast<std::uint8_t>(i % 3 * 100), 50});
            places.push_back(static_cast<float>(i % 5) / 4);
        }
        Camera& camera = addPixelCamera();
        camera.add<LightSource>();
        Kind& ribbon = camera.add<Kind>();
        ribbon.setVertices(points);
        ribbon.setNormals(ColorBinding::Interpolated, graphics::datatype::makeVectors(normals));
        if (colormapped)
            ribbon.setColormapped(places, std::make_shared<Texture>(graphics::datatype::makeColors(colors)));
        else
            ribbon.setColors(ColorBinding::Interpolated, colors);
        // Strips of 10, 0 and 14 vertices, so the empty one is tried too.
        if (strips)
            ribbon.setStripData(graphics::datatype::makeIndices({1, 11, 11, 25}));
        // Culling makes the winding visible: a strip cut that flipped it would lose faces. Kinds
        // without this property skip the call.
        if constexpr (requires { ribbon.getBackFaceCulling(); })
            ribbon.setBackFaceCulling(graphics::datatype::FaceCulling::Back);

        gui_objects::Image picture = draw();
        // Leaves the figure empty for the next ribbon.
        figure.removeChild(camera);
        return picture;
    }

    template <class Kind>
    void expectTheSameInChunks() {
        for (const bool strips : {false, true})
            for (const bool colormapped : {false, true}) {
                const gui_objects::Image whole = drawRibbon<Kind>(strips, colormapped);
                // Two blank pictures would agree as well, so the whole one must show something.
                EXPECT_FALSE(::test::inkBounds(whole).isEmpty()) << Kind::getClassName();
                // At 12 bytes a vertex, the budgets are less than one vertex, five vertices and
                // eleven.
                for (const int bytes : {1, 5 * 12, 11 * 12}) {
                    const ScopedPreference budget(GraphicsPrefs::ChunkBytes, bytes);
                    EXPECT_TRUE(::test::picturesAgree(drawRibbon<Kind>(strips, colormapped), whole))
                        << Kind::getClassName() << ", strips " << strips << ", " << bytes << " bytes";
                }
            }
    }
};

TEST_F(ChunkedFigure, GivesTheSamePixelsAsUnsplit) {
    expectTheSameInChunks<Point>();
    expectTheSameInChunks<LineStrip>();
    expectTheSameInChunks<LineLoop>();
    expectTheSameInChunks<TriangleStrip>();
    expectTheSameInChunks<Quadrilateral>();
}

TEST_F(ChunkedFigure, AMillionVerticesAreDrawnFromTheHostsMemoryAndGivenBack) {
    vy::ArrayPtr vertices = vy::zeros<float>({3, 1'000'000});
    // The span stays usable after the pointer is moved into the figure, as the array itself is not
    // copied.
    const std::span<float> values = vy::writableElements<float>(vertices.get());
    std::ranges::fill(values, -50);
    values[values.size() - 6] = values[values.size() - 5] = 200; // spans the last chunk over the canvas
    Camera& camera = addPixelCamera();
    camera.add<Point>().setVertexData(std::move(vertices));
    // The array counts as held only after the canvas has taken up the figure.
    canvas().update(figure);
    canvas().finish();
    EXPECT_EQ(vyCountArrays().persistent, 1u);

    // A copy would not see this.
    values[values.size() - 3] = values[values.size() - 2] = 40.5;
    EXPECT_EQ(draw().at(40, 40), ::test::black);

    figure.removeChild(camera);
    // Removing the camera is not enough; the array is counted as given back after another drawing
    // has finished.
    draw();
    canvas().finish();
    EXPECT_EQ(vyCountArrays().persistent, 0u);
}

} // namespace
} // namespace kz::openscenegraph
