/*
 * Feeds malformed properties to scene objects and checks that they are reported by name without
 * harm to the rest of the picture. A table pairs each fault with the property it should be
 * reported under; a loop applies one fault at a time to a fresh, valid quadrilateral and compares
 * the pictures before and after. Two further tests cover objects with different rules, and
 * coordinates that are infinite or not a number.
 */
#include "support/FigureTest.h"
#include "vy/Typed.h"

namespace {

using namespace graphics::scene;
using namespace test;
using testing::ElementsAre;

using BadData = FigureTest;

// One way to spoil a face. Indices count from 1, so with four vertices both 0 and 5 are refused.
// Strip data lists where strips start, then one past the last vertex: {1, 5} suits four vertices,
// {2, 5} starts late and {1, 6} ends late.
struct Fault {
    const char* what;
    // Compared with the whole list of reported names, so a fault that raised a second report would
    // fail too.
    const char* property;
    // A plain function pointer, which the table's lambdas convert to because they capture nothing.
    void (*apply)(Quadrilateral& face);
};

// Sets the three properties separately, so that a row can join a binding and a type to data that
// does not suit them, or to none.
void setColors(Quadrilateral& face, ColorBinding binding, ColorType type, ArrayBase data) {
    face.setColorBinding(binding);
    face.setColorType(type);
    face.setColorData(std::move(data));
}

void setColormap(Quadrilateral& face, ArrayBase colormap) {
    // The four places match the four vertices, which leaves the colormap as the one thing wrong.
    face.setColormapped({0, 0, 0, 0}, std::make_shared<Texture>(std::move(colormap)));
}

using Byte = std::uint8_t;
using vy::zeros;
using enum ColorBinding;
using enum ColorType;

// Each spoils a good face of four vertices.
// clang-format off
const Fault faults[] = {
    {"vertex class", "VertexData", [](auto& f) { f.setVertexData(zeros<double>({3, 4})); }},
    {"vertex rows", "VertexData", [](auto& f) { f.setVertexData(zeros<float>({2, 4})); }},
    {"vertex pages", "VertexData", [](auto& f) { f.setVertexData(zeros<float>({3, 2, 2})); }},
    {"index class", "VertexData", [](auto& f) { f.setVertexIndices(vy::makeArray<double>({1, 4}, {1, 2, 3, 4})); }},
    {"index 0", "VertexData", [](auto& f) { f.setVertexIndices(makeIndices({0, 1, 2, 3})); }},
    {"index too large", "VertexData", [](auto& f) { f.setVertexIndices(makeIndices({1, 2, 3, 5})); }},
    {"too few vertices", "Number of vertices < Number of vertices per primitive", [](auto& f) { f.setVertexIndices(makeIndices({1, 2, 3})); }},

    {"strip class", "StripData", [](auto& f) { f.setStripData(makeScalars({1, 5})); }},
    {"strip matrix", "StripData", [](auto& f) { f.setStripData(vy::makeArray<std::uint32_t>({2, 2}, {1, 1, 5, 5})); }},
    {"strip without an end", "StripData", [](auto& f) { f.setStripData(makeIndices({1})); }},
    {"strip starts late", "StripData", [](auto& f) { f.setStripData(makeIndices({2, 5})); }},
    {"strip ends late", "StripData", [](auto& f) { f.setStripData(makeIndices({1, 6})); }},
    {"strips out of order", "StripData", [](auto& f) { f.setStripData(makeIndices({1, 9, 5})); }},
    {"strip ignores the indices", "StripData", [](auto& f) { f.setVertexIndices(makeIndices({1, 2, 3, 4, 1, 2})); f.setStripData(makeIndices({1, 5})); }},

    {"colour binding", "ColorBinding", [](auto& f) { f.setColorBinding(ColorBinding{5}); }},
    {"colour type", "ColorType", [](auto& f) { f.setColorType(ColorType{4}); }},
    {"no colour", "ColorData", [](auto& f) { f.setColorData({}); }},
    {"colour class", "ColorData", [](auto& f) { f.setColorData(zeros<double>({4, 1})); }},
    {"colour as a row", "ColorData", [](auto& f) { f.setColorData(zeros<Byte>({1, 4})); }},
    {"two object colours", "ColorData", [](auto& f) { f.setColors(Object, {red, red}); }},
    {"discrete colour count", "ColorData", [](auto& f) { f.setColors(Discrete, {red, red}); }},
    {"vertex colour count", "ColorData", [](auto& f) { f.setColors(Interpolated, {red, red, red}); }},
    {"no colormap places", "ColorData", [](auto& f) { setColors(f, Interpolated, Colormapped, {}); }},
    {"colormap place rows", "ColorData", [](auto& f) { setColors(f, Interpolated, Colormapped, zeros<float>({2, 4})); }},
    {"colormap place count", "ColorData", [](auto& f) { setColors(f, Interpolated, Colormapped, zeros<float>({1, 3})); }},
    {"texture coordinate count", "ColorData", [](auto& f) { setColors(f, Interpolated, TextureMapped, zeros<float>({2, 3})); }},
    {"colormap without interpolation", "", [](auto& f) { f.setColorType(Colormapped); }},
    {"colormap class", "CData", [](auto& f) { setColormap(f, zeros<float>({4, 8})); }},
    {"image as a colormap", "CData", [](auto& f) { setColormap(f, zeros<Byte>({4, 2, 2})); }},

    {"normal binding", "NormalBinding", [](auto& f) { f.setNormals(NormalBinding{7}, {}); }},
    {"normal class", "NormalData", [](auto& f) { f.setNormals(Interpolated, zeros<double>({3, 4})); }},
    {"vertex normal count", "NormalData", [](auto& f) { f.setNormals(Interpolated, zeros<float>({3, 3})); }},
    {"discrete normal count", "NormalData", [](auto& f) { f.setNormals(Discrete, zeros<float>({3, 2})); }},
    {"normal for no face", "NormalData", [](auto& f) { f.setStripData(makeIndices({1, 2, 3, 4, 5})); f.setNormals(Discrete, zeros<float>({3, 1})); }},
};
// clang-format on

TEST_F(BadData, IsRefusedByNameAndLeavesTheSceneAsItWas) {
    auto& camera = addPixelCamera();
    // Normals are checked where there is a light. Without one, the rows that spoil normals would
    // bring no report.
    camera.add<LightSource>();
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.what);
        // A new face for each fault, so that one row's damage cannot hide or cause the next row's
        // report.
        auto& face = addRectangle(camera, {10, 10, 60, 60}, blue);
        const auto before = draw();
        // The face has been drawn in its good state by now, and the picture must stay that way.
        // Some faults need two steps: strip data {1, 2, 3, 4, 5} makes four strips of one vertex
        // each, which have no face, so even one discrete normal is too many.
        fault.apply(face);
        EXPECT_TRUE(picturesAgree(draw(), before));
        EXPECT_THAT(takeReportedProperties(), ElementsAre(fault.property));
        camera.removeChild(face);
    }
}

TEST_F(BadData, OtherKindsHaveRulesOfTheirOwn) {
    auto& camera = addPixelCamera();
    camera.add<Polygon>().setVertices({{0, 0}, {9, 9}});
    camera.add<Pixmap>().setColorData(zeros<Byte>({3, 2, 2}));
    // A pixmap and a triangle strip with nothing set are empty, not faulty: they add no report to
    // the list below.
    camera.add<Pixmap>();
    camera.add<TriangleStrip>();
    auto& point = camera.add<Point>();
    // The centre of pixel (5, 5), which is read below to see that the point is drawn in spite of
    // its size, strip data and normals.
    point.setVertices({{5.5, 5.5}});
    point.setPointSize(NAN);
    point.setStripData(makeIndices({7}));   // points have no strips
    point.setNormals(NormalBinding{7}, {}); // and without a light, nothing has normals

    EXPECT_NE(draw().at(5, 5), white);
    // ElementsAre compares in order, so the polygon's report has to come before the pixmap's, as
    // they were added.
    EXPECT_THAT(takeReportedProperties(), ElementsAre("Number of vertices < 3", "ColorData"));
}

TEST_F(BadData, CoordinatesThatAreNotFiniteSpoilNothingElse) {
    auto& camera = addPixelCamera();
    // With depth sorting on, coordinates can also bear on the order of drawing, which a bad depth
    // must not upset for the other faces.
    camera.setDepthSort(true);
    addRectangle(camera, {0, 0, 10, 10}, blue);
    auto& faces = camera.add<Quadrilateral>();
    faces.setColor(red);
    auto& pixmap = camera.add<Pixmap>();
    pixmap.setColorData(makeColors({green}));
    for (const double bad : {double(NAN), HUGE_VAL, -HUGE_VAL})
        for (const Point3d& corner : {Point3d{bad, 90, 0}, Point3d{90, 90, bad}}) {
            // The bad corner is the seventh vertex, in the second face of the object. The first
            // face, from 20 to 30 across, is sound and has to stay red.
            faces.setVertices({{20, 0}, {20, 10}, {30, 10}, {30, 0}, {80, 80}, {80, 90}, corner, {90, 80}});
            // The pixmap goes to the same bad place, so its position is tried along with the
            // vertex, six cases in all.
            pixmap.setPosition(makeVectors({corner}));
            const auto picture = draw();
            EXPECT_EQ(picture.at(5, 5), blue) << corner;
            EXPECT_EQ(picture.at(25, 5), red) << corner;
        }
}

} // namespace
