/*
 * Runs the same work through the library's scene graph and canvas. A visitor adds nodes for the
 * content under one camera and remembers the light it may have created. Drawing, picking and
 * printing all first set the view matrix, move that light to the eye and hand the figure to the
 * canvas, and only then ask the canvas for the result. Loading changes just the scene, so its cost
 * in the canvas falls into the next of these calls.
 */
#include "Contender.h"
#include "canvas/ZEPHCanvas.h"
#include "vy/Typed.h"

namespace bench {
namespace {

/// Turns each kind of content into scene objects.
class SceneBuilder {
public:
    explicit SceneBuilder(Camera& camera) : camera_(camera) {}

    /// Null for an unlit scene.
    LightSource* getHeadlight() const { return headlight_; }

    void operator()(const Nothing&) {}

    void operator()(const Strip& strip) {
        const std::uint32_t count = vyGetN(strip.positions.getPtr());
        // Strip data holds the one-based start of each strip and a last entry one past the end: 3
        // vertices give 1 and 4.
        addLine(strip.positions, strip.lineWidth).setStripData(makeIndices({1, count + 1}));
    }

    void operator()(const Siblings& siblings) {
        const std::span<const float> xyz = vy::elements<float>(siblings.positions.getPtr());
        // Each pair of neighbours becomes a line node of its own, so 3 vertices make 2 lines and
        // share the middle one. The loop ends at the last vertex, and there must be at least one.
        for (auto first = xyz.begin(); first + 3 != xyz.end(); first += 3)
            addLine(vy::makeArray({3, 2}, std::vector(first, first + 6)), 1);
    }

    void operator()(const Discs& discs) {
        auto& markers = camera_.add<Marker>();
        markers.setVertexData(discs.positions);
        markers.setSize(Discs::diameter);
        markers.setFaceColor(blue);
        markers.setEdgeColors({});
    }

    void operator()(const Squares& squares) {
        constexpr double sideOfSize = 0.78; // of a square marker
        auto& markers = camera_.add<Marker>();
        markers.setVertexData(squares.positions);
        markers.setStyle(PrimMarkerStyle::Square);
        // The square's side is only 0.78 of the marker's size, so the size is scaled up: a side of
        // 7.8 would need a size of 10.
        markers.setSize(Squares::side / sideOfSize);
        markers.setLineWidth(Squares::outline);
        markers.setEdgeColor({0, 0, 0});
        markers.setFaceColors({ColorBinding::Discrete, ColorType::TrueColor, squares.colors});
    }

    void operator()(const Labels& labels) {
        auto& text = camera_.add<Text>();
        text.setVertexData(labels.positions);
        text.setStrings(labels.strings);
        text.setFont({Labels::family, Labels::fontSize});
        text.setAlignment(HorizontalAlignment::Center, VerticalAlignment::Middle);
    }

    void operator()(const Surface& surface) {
        TriangleStrip& faces = addLitSheet(surface.sheet);
        faces.setColorBinding(ColorBinding::Interpolated);
        faces.setColorData(surface.sheet.colors);
    }

    void operator()(const Glass& glass) {
        // The panes share one opacity, which goes into the alpha of each pane's colour. The floor
        // reaches the same total over several passes.
        for (const auto& [sheet, color] : glass.panes)
            addLitSheet(sheet).setColor(
                gui_objects::asColor4b({color.red, color.green, color.blue, Glass::opacity}));
    }

    void operator()(const Mosaic& mosaic) {
        const Sheet& sheet = mosaic.sheet;
        const std::span<const std::uint8_t> rgba = vy::elements<std::uint8_t>(sheet.colors.getPtr());
        std::vector<std::uint32_t> indices;
        std::vector<Color4b> colors;
        for (std::uint32_t quad = 0; quad < sheet.getNumQuads(); ++quad) {
            const auto corners = sheet.getCorners(quad);
            // The scene's indices count from 1, those of the sheet from 0.
            for (const std::uint32_t corner : corners)
                indices.push_back(corner + 1);
            // The first corner colours the whole quad, as in the floor's print, so both pages show
            // the same colours.
            const auto color = rgba.subspan(4 * corners.front());
            colors.push_back({color[0], color[1], color[2]});
        }

        camera_.setDepthSort(true);
        auto& faces = camera_.add<Quadrilateral>();
        faces.setVertexData(sheet.positions);
        faces.setVertexIndices(makeIndices(indices));
        faces.setColors(ColorBinding::Discrete, colors);
    }

private:
    LineStrip& addLine(const ArrayBase& positions, double lineWidth) {
        auto& line = camera_.add<LineStrip>();
        line.setVertexData(positions);
        line.setLineWidth(lineWidth);
        line.setColor(blue);
        return line;
    }

    /// One strip for each row of quads.
    TriangleStrip& addLitSheet(const Sheet& sheet) {
        // Every vertex outside the last row starts an edge to the vertex one row further on. A
        // side of 3 has 6 of them and 12 indices: 1 4 2 5 3 6, then 4 7 5 8 6 9.
        const std::uint32_t side = sheet.side, numLower = side * (side - 1);
        vy::ArrayPtr indices = vy::zeros<std::uint32_t>({1, 2 * numLower});
        auto out = vy::writableElements<std::uint32_t>(indices.get()).begin();
        for (std::uint32_t vertex = 1; vertex <= numLower; ++vertex) {
            *out++ = vertex;
            *out++ = vertex + side;
        }
        std::vector<std::uint32_t> strips;
        // There are side - 1 strips; the extra round adds the closing entry. A side of 3 gives 1,
        // 7 and 13.
        for (std::uint32_t row = 0; row < side; ++row)
            strips.push_back(2 * side * row + 1);

        camera_.setDepthSort(true);
        // Several sheets share one light, so panes of glass are not lit once for each pane.
        if (!headlight_)
            headlight_ = &camera_.add<LightSource>();
        auto& faces = camera_.add<TriangleStrip>();
        faces.setVertexData(sheet.positions);
        faces.setVertexIndices(std::move(indices));
        faces.setStripData(makeIndices(strips));
        faces.setNormals(NormalBinding::Interpolated, sheet.normals);
        // The same strengths as in the floor's shader, which has no highlight. Two-sided lighting
        // matches its absolute value.
        faces.setReflectance({.ambientStrength = ambient, .diffuseStrength = diffuse, .specularStrength = 0});
        faces.setTwoSidedLighting(true);
        return faces;
    }

    Camera& camera_;
    LightSource* headlight_ = nullptr;
};

class Host final : public Contender {
public:
    Host() {
        constexpr int pointsPerInch = 72;
        figure_.settings.screenResolution = pointsPerInch; // so that a point is a pixel
        figure_.setColor(white);
        camera_.setProjectionMatrix(View::getProjection());
        canvas_.update(figure_);
        // Draws the empty scene now, so that the setup for a first frame is over before any timing
        // starts.
        canvas_.drawFrame();
    }

    void load(const Content& content) override {
        SceneBuilder builder(camera_);
        // The builder is passed by reference, not as a temporary, because it is asked for its
        // light afterwards.
        std::visit(builder, content);
        headlight_ = builder.getHeadlight();
    }

    void draw(const View& view) override {
        look(view);
        canvas_.drawFrame();
    }

    std::optional<Point3d> pick(const View& view) override {
        look(view);
        constexpr int x = width / 2, y = height / 2;
        // A square around the centre that reaches pickTolerance pixels to each side, like the
        // floor's test.
        const kz::Canvas::Hit hit =
            canvas_.hitTest({x - pickTolerance, y - pickTolerance, x + pickTolerance, y + pickTolerance});
        return hit.node ? std::optional(hit.point) : std::nullopt;
    }

    void print(const View& view, const std::string& path) override {
        look(view);
        canvas_.printToPdf(path);
    }

    gui_objects::Image capture() override { return canvas_.capture(); }

private:
    void look(const View& view) {
        camera_.setViewMatrix(view.getMatrix());
        if (headlight_)
            headlight_->setPosition(view.getDirectionToEye());
        // Comes last, so that the canvas gets the figure with the new view and light.
        canvas_.update(figure_);
    }

    Figure figure_;
    // The camera belongs to the figure, so the figure is declared first. The canvas comes last and
    // is destroyed before the scene it showed.
    Camera& camera_ = figure_.addCamera();
    LightSource* headlight_ = nullptr;
    kz::ZEPHCanvas canvas_{{.width = width, .height = height}};
};

} // namespace

std::unique_ptr<Contender> createHost() {
    return std::make_unique<Host>();
}

} // namespace bench
