/*
 * Draws a page of text samples: alignments, rotations, fonts and scripts, boxes, and a formula put
 * together from parts. The camera maps one unit to one pixel of the 800 by 600 canvas, so the
 * positions in the helpers are pixels counted from the bottom left. Each helper fills its own
 * region of the page, starting with a heading, and none depends on another having run. Coral
 * markers show the anchors that the alignments and rotations refer to.
 */
#include "scenes/Drawing.h"
#include "scenes/Scenes.h"

namespace gallery {
namespace {

using namespace palette;
using enum HorizontalAlignment;
using enum VerticalAlignment;

void addHeading(ParentNode& page, const Point3d& at, const char* words) {
    addLabel(page, at, words, {.points = 8.5, .color = slate, .weight = FontWeightType::Bold});
}

void markAnchor(ParentNode& page, const Point3d& anchor) {
    auto& marker = page.add<Marker>();
    marker.setVertices({anchor});
    marker.setSize(4);
    marker.setFaceColor(coral);
    marker.setEdgeColor(coral);
}

void addAlignments(ParentNode& page) {
    addHeading(page, {40, 508}, "ALIGNMENT");
    constexpr std::pair<VerticalAlignment, const char*> rows[] = {
        {Top, "Top"}, {Cap, "Cap"}, {Middle, "Middle"}, {Baseline, "Baseline"}, {Bottom, "Bottom"}};
    // The names start with a blank because they are appended to those of the rows, as in "Top
    // left". The last number is the x of the column's anchors.
    constexpr std::tuple<HorizontalAlignment, const char*, double> columns[] = {
        {Left, " left", 44}, {Center, " centre", 240}, {Right, " right", 444}};
    double y = 482;
    for (const auto& [vertical, row] : rows) {
        for (const auto& [horizontal, column, x] : columns) {
            Text& text = addLabel(page, {x, y}, std::string(row) + column, {11, ink, horizontal, vertical});
            text.setBackgroundColor(mist);
            // Without a margin the background ends where the text's own box ends, so the marker
            // shows which edge or corner sits on the anchor.
            text.setMargin(0);
            // Uses the same point as the label and is added after it, so that the background does
            // not hide the marker.
            markAnchor(page, {x, y});
        }
        // Five rows, from 482 down to 326.
        y -= 39;
    }
}

void addRotations(ParentNode& page) {
    addHeading(page, {510, 508}, "ROTATION");
    constexpr Point3d hub{640, 392};
    for (int degrees = 0; degrees < 360; degrees += 30) {
        // The leading blanks move the visible part away from the hub, where all twelve labels are
        // anchored and would otherwise pile up.
        const std::string words = "        —  " + std::to_string(degrees) + "°";
        // The last angle is 330, so the position in the palette runs from 0 to exactly 0.7.
        // Multiplying by 0.7 first keeps the division out of integers.
        addLabel(page, hub, words, {11, sample(ember, 0.7 * degrees / 330)}).setRotation(degrees);
    }
    markAnchor(page, hub);
}

void addFonts(ParentNode& page) {
    addHeading(page, {40, 268}, "FONTS AND SCRIPTS");
    addLabel(page, {40, 234}, "Regular", {15});
    addLabel(page, {132, 234}, "Bold", {.points = 15, .weight = FontWeightType::Bold});
    addLabel(page, {198, 234}, "Italic", {.points = 15, .angle = FontAngleType::Italic});
    addLabel(page, {262, 234}, "Serif", {.points = 15, .family = "DejaVu Serif"});
    addLabel(page, {326, 234}, "Monospace", {.points = 15, .family = "DejaVu Sans Mono"});
    // These lines mix letters with mathematical signs, sub- and superscripts.
    addLabel(page, {40, 194}, "∮ E · dA = Q / ε₀      ∂ψ/∂t = iħ∇²ψ / 2m",
             {.points = 15, .color = navy, .family = "DejaVu Serif"});
    addLabel(page, {40, 154}, "∀x ∈ ℝⁿ: ‖x‖ ≥ 0      ∑ αᵢ ≈ √π ± σ      𝔸 ⊗ 𝔹", {14, teal});
    // Hebrew and Arabic run from right to left, so this one line holds both directions.
    addLabel(page, {40, 116}, "Ελληνικά · Кириллица · Հայերեն · עברית · العربية", {12.5, plum});
}

void addBoxes(ParentNode& page) {
    addHeading(page, {510, 268}, "BOXES");
    // Sets what the boxes share and returns the text, so that each caller adds only its own fill,
    // edge or rotation. The line width has a visible effect only where an edge colour follows.
    const auto addBox = [&](const Point3d& at, const char* words, Color4b color) -> Text& {
        Text& text = addLabel(page, at, words, {11, color, Center});
        text.setMargin(6);
        text.setLineWidth(onePixel);
        return text;
    };
    addBox({540, 230}, "Filled", paper).setBackgroundColor(navy);
    addBox({624, 230}, "Framed", teal).setEdgeColor(teal);

    Text& dashed = addBox({722, 230}, "Dashed", plum);
    dashed.setEdgeColor(plum);
    dashed.setLineStyle(LineStyle::Dashed);

    // The line breaks make one text of three lines, which share the centred alignment.
    Text& note = addBox({576, 150}, "Several lines,\neach centred\nover the anchor", ink);
    note.setBackgroundColor({255, 255, 255});
    note.setEdgeColor(slate);

    Text& stamp = addBox({714, 150}, "Turned", ink);
    stamp.setBackgroundColor(gold);
    stamp.setRotation(25);
}

/// Its parts are placed in pixels, whatever the camera does.
void addCompositeText(ParentNode& page) {
    auto& formula = page.add<CompositeText>();
    formula.setUnits(TextUnits::Pixels);
    // The formula is itself a parent node, so the helpers for the page work on it unchanged.
    addHeading(formula, {40, 54}, "COMPOSITE");

    const Lettering italic{
        15, ink, Center, Middle, FontWeightType::Normal, FontAngleType::Italic, "DejaVu Serif"};
    addLabel(formula, {176, 54}, "φ =", italic);
    addLabel(formula, {242, 70}, "1 + √5", italic);
    addLabel(formula, {242, 38}, "2", italic);
    // The fraction bar runs from 204 to 280, which centres it on the x of 242 that both numbers
    // use. Its y of 53.5 is the middle of a row of pixels; on a whole number a thin line would
    // straddle two rows.
    addLine(formula, {{204, 53.5}, {280, 53.5}}, onePixel, ink);
}

} // namespace

void buildText(Figure& figure) {
    figure.setColor(paper);
    Camera& page = figure.addCamera();
    // One unit is one pixel as long as the canvas has the size that the scenes are made for.
    page.setProjectionMatrix(Matrix4x4d::createOrthographic(0, width, 0, height, -1, 1));

    addLabel(page, {40, 558}, "Sharp, upright and exactly placed",
             {.points = 19, .weight = FontWeightType::Bold});
    addAlignments(page);
    addRotations(page);
    addFonts(page);
    addBoxes(page);
    addCompositeText(page);
}

} // namespace gallery
