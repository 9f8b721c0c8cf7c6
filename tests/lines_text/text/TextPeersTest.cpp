/*
 * Checks how a text node's properties reach the objects that draw it: strings and vertices, font
 * and alignment, refused data, picking and the arrival of the font. Most tests go through the
 * canvas, which passes the node's properties on when the figure is drawn. One creates the peers by
 * hand through the client to stop between two steps, and the last works on the scene graph node
 * with no canvas at all.
 */
#include "TextFigure.h"
#include "lines_text/text/TextDrawable.h"
#include "lines_text/text/TextNode.h"
#include "vy/Typed.h"

namespace test {
namespace {

using namespace kz::openscenegraph;
namespace font = gui_objects::font;
using testing::ElementsAre;
using TextPeers = TextFigure;

TEST_F(TextPeers, CellsAreLinesAtOneVertexAndLabelsAtSeveral) {
    Text& text = addText(camera, {20, 30});
    // With one vertex the cells are stacked as lines, and the empty first cell still takes up its
    // line.
    text.setStrings({"", "λ", "Quay 7"});
    EXPECT_TRUE(picturesAgree(draw(), expected({.lines = {u"", u"λ", u"Quay 7"}}, {20, 30}), sameTexels));

    // A text with nothing to say has no box either.
    text.setStrings({"", "", "Quay 7"});
    text.setVertices({{20, 30}, {20, 50}, {30, 70}});
    text.setBackgroundColor(red);
    // Now each cell belongs to its own vertex. The third box starts three pixels left of its
    // anchor at x 30, whereas a box at either empty label would start at 17.
    EXPECT_EQ(inkBounds(draw()).getXMin(), 27);

    Text& plain = addText(camera, {10, 10});
    // A high surrogate without its partner is not valid UTF-16 and must come out as the
    // replacement character instead of spoiling the text.
    plain.setStringData(vy::ArrayPtr(vyCreateString(std::u16string{u'a', 0xD800})));
    text.setVisible(false);
    EXPECT_TRUE(picturesAgree(draw(), expected({.lines = {u"a\uFFFD"}}, {10, 10}), sameTexels));
}

TEST_F(TextPeers, FontAndAlignmentReachTheFontLibrary) {
    Text& text = addText(camera, {70, 50});
    text.setFont({"DejaVu Serif", 15, FontWeightType::Bold, FontAngleType::Italic});
    text.setFontSmoothing(false);
    Words words{.points = 15,
                .name = u"DejaVu Serif",
                .weight = FontWeightType::Bold,
                .angle = FontAngleType::Italic,
                .smoothing = false};

    using Host = VerticalAlignment;
    using Library = font::VerticalAlignment;
    // The host and the font library have separate enumerations, so each pair checks one step of
    // the translation. Font and horizontal alignment stay the same throughout.
    for (const auto& [host, library] :
         {std::pair{Host::Top, Library::Top}, {Host::Cap, Library::Cap}, {Host::Bottom, Library::Bottom}}) {
        text.setAlignment(HorizontalAlignment::Right, host);
        words.props = {0, font::HorizontalAlignment::Right, library};
        EXPECT_TRUE(picturesAgree(draw(), expected(words, {70, 50}), sameTexels));
    }
}

TEST_F(TextPeers, BadDataIsRefusedByName) {
    const ArrayBase one = makeVectors({{20, 50}}), two = makeVectors({{20, 50}, {20, 70}});
    // The same two letters once as a character array and once as a cell array, since the two kinds
    // are treated as different sorts of string data.
    const ArrayBase word = vy::ArrayPtr(vyCreateString("ab")), oneCell = makeStrings({"ab"});
    // `take` picks what is compared: the identifier of the report, or the name of the property it
    // blames. Two vertices with a single string blame the vertices, while a number in place of a
    // string blames the strings.
    const struct {
        ArrayBase vertices, strings;
        std::vector<std::string> (*take)();
        const char* expected;
    } cases[] = {
        {{}, word, takeReportIds, "KORVAX:gui:NullArray"},
        {one, {}, takeReportIds, "KORVAX:gui:NullArray"},
        {vy::zeros<float>({2, 1}), word, takeReportIds, "KORVAX:kzcore:Text:UnconvertableCoordinate"},
        {two, oneCell, takeReportedProperties, "VertexData"},
        {two, word, takeReportedProperties, "VertexData"},
        {one, makeScalars({1}), takeReportedProperties, "StringData"},
    };
    for (const auto& [vertices, strings, take, expected] : cases) {
        Text& text = addText(camera, {});
        text.setVertexData(vertices);
        text.setStringData(strings);
        EXPECT_TRUE(inkBounds(draw()).isEmpty());
        EXPECT_THAT(take(), ElementsAre(expected));
        // Taken out again so that the next case's picture and report come from its own text alone.
        camera.removeChild(text);
    }
}

TEST_F(TextPeers, PickablePartsDecideWhatIsHit) {
    Text& text = addText(camera, {20, 50});
    struct Case {
        bool visible;
        PickableParts parts;
        bool hit;
    };
    // Visible parts are hit while the text shows, none are never hit, and all are hit even when
    // the text is hidden.
    for (const Case c : {Case{true, PickableParts::Visible, true},
                         {true, PickableParts::None, false},
                         {false, PickableParts::Visible, false},
                         {false, PickableParts::All, true}}) {
        text.setVisible(c.visible);
        text.setPickableParts(c.parts);
        EXPECT_EQ(inkBounds(draw()).isEmpty(), !c.visible);
        EXPECT_EQ(canvas().hitTest({30, 54, 30, 54}).node, c.hit ? &text : nullptr);
    }
}

TEST_F(TextPeers, ATextWaitsForItsFontAndOtherNodesTakeNone) {
    // Sets up the canvas from the figure before the client is used directly, while the text below
    // belongs to no figure.
    canvas().update(figure);
    Text text;
    text.setVertices({{20, 50}});
    text.setStrings({"Quay 7"});
    // The box is white like the canvas, so just the letters count as ink.
    text.setBackgroundColor(white);

    // By hand, because the canvas's own walk leaves no time between a peer and its font.
    kz::UpdateState state{.settings = figure.settings, .viewport = {1, 1, 101, 101}};
    camera.enter(state);
    const gui_objects::Cookie view = camera.doCreate(client(), state), peer = text.doCreate(client(), state);
    client().insertCamera(view, 0, false);
    client().insertChild(view, peer, 0);
    // Captures without another update, which could bring the peer its font. Until then it neither
    // draws nor answers a hit.
    EXPECT_TRUE(inkBounds(canvas().capture()).isEmpty());
    EXPECT_EQ(canvas().hitTest({30, 54, 30, 54}).node, nullptr);

    const Words words;
    const gui_objects::Cookie font =
        client().createAndRegisterFont(words.name, words.weight, words.angle, words.points);
    // The camera's peer is given the font as well and must simply ignore it.
    client().setFont(view, font);
    client().setFont(peer, font);
    // Released before the capture: the peer has to keep what it needs of the font for itself.
    client().releaseFont(font);
    EXPECT_TRUE(picturesAgree(canvas().capture(), expected(words, {20, 50}), sameTexels));
}

TEST(TextNode, ACopyOutlivesItsOriginal) {
    osg::ref_ptr node = new TextNode;
    const osg::ref_ptr text = new TextDrawable;
    text->addString(u"Quay");
    text->setFont(createFont({}));
    text->setTransformProvider(node);
    node->addDrawable(text);
    const osg::Vec3f topRight = text->getCornerPoints()[3];
    // A corner at zero would make the comparison at the end pass for an empty text.
    ASSERT_GT(topRight.x(), 0);

    const osg::ref_ptr copy = osg::clone(node.get());
    // Gives up the test's reference to the node that was set as transform provider. The copy's
    // drawable must find its corners without it.
    node = nullptr;
    EXPECT_EQ(static_cast<const TextDrawable*>(copy->getDrawable(0))->getCornerPoints()[3], topRight);
}

} // namespace
} // namespace test
