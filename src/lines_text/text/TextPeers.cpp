/*
 * Builds the scene nodes for two host classes that are both called `Text`. For the text in the
 * world, `createTextPeer` makes a `TextNode` and lets a `TextBuilder` fill it: the builder pairs
 * vertices with strings, and makes one drawable for each pair that has characters. The drawables
 * share one state set and take their view from the node that holds them. For the composite,
 * `createTextCompPeer` makes only the nodes above the children, which fix the coordinates that
 * those are in.
 */
#include "lines_text/text/TextPeers.h"

#include "arrays/Conversions.h"
#include "arrays/ScreenSpace.h"
#include "graphics/Groups.h"
#include "graphics/Text.h"
#include "graphics/UpdateState.h"
#include "kzcore/SceneClient.h"
#include "lines_text/LineWidth.h"
#include "lines_text/ScreenCoords.h"
#include "lines_text/text/TextDrawable.h"
#include "lines_text/text/TextNode.h"
#include "lines_text/text/YFlipProjection.h"
#include "peers/PeerState.h"
#include "peers/PropertyErrors.h"
#include "scene/Layers.h"
#include "scene/NodeRecords.h"

#include <osg/BlendFunc>

#include <algorithm>

namespace kz::openscenegraph {
namespace {

namespace datatype = graphics::datatype;
namespace font = gui_objects::font;
using graphics::primitive::world::Text;
using gui_objects::Color4b;

/// In the window's depth from 0 to 1: just behind the near plane.
constexpr double compositeTextDepth = 0.001;

// Values without a case of their own fall to the default, here Left; the two functions below do
// likewise with Baseline and Plain.
font::HorizontalAlignment convert(datatype::HorizontalAlignment alignment) {
    switch (alignment) {
    case datatype::HorizontalAlignment::Center: return font::HorizontalAlignment::Center;
    case datatype::HorizontalAlignment::Right: return font::HorizontalAlignment::Right;
    default: return font::HorizontalAlignment::Left;
    }
}

font::VerticalAlignment convert(datatype::VerticalAlignment alignment) {
    switch (alignment) {
    case datatype::VerticalAlignment::Top: return font::VerticalAlignment::Top;
    case datatype::VerticalAlignment::Cap: return font::VerticalAlignment::Cap;
    case datatype::VerticalAlignment::Middle: return font::VerticalAlignment::Middle;
    case datatype::VerticalAlignment::Bottom: return font::VerticalAlignment::Bottom;
    default: return font::VerticalAlignment::Baseline;
    }
}

font::Interpreter convert(datatype::TextInterpreter interpreter) {
    switch (interpreter) {
    case datatype::TextInterpreter::Markup: return font::Interpreter::Markup;
    case datatype::TextInterpreter::Formula: return font::Interpreter::Formula;
    default: return font::Interpreter::Plain;
    }
}

// Empty when the array cannot be converted to a colour. The callers differ in what they make of
// that: the lettering turns black, while the background or the edge is left out.
std::optional<Color4b> readColor(const datatype::ArrayBase& array) {
    osg::Vec4ub color;
    if (!copyColorsToVec4ub(&color, array.getPtr(), 1, 0))
        return std::nullopt;
    return Color4b{color.r(), color.g(), color.b(), color.a()};
}

/// Makes the drawables of one host text, which share a state set.
class TextBuilder {
public:
    // `makeStateSet` reads the text, the request and the pixels per point, so `stateSet_` has to
    // stay the last of the members: they are initialised in the order of their declaration, not of
    // this list.
    TextBuilder(const Text& text, const PeerRequest& request, TextNode& node)
        : text_(text),
          request_(request),
          node_(node),
          pixelsPerPoint_(computePixelsPerPoint(request.state, request.client.getScreenResolution())),
          stateSet_(makeStateSet()) {}

    void addAll() {
        const vyArray* vertices = text_.getVertexData().getPtr();
        const vyArray* strings = text_.getStringData().getPtr();
        if (!vertices || !strings)
            throw gui_objects::NullArrayException();

        // A single vertex takes the whole array as the lines of one text, so a cell array of three
        // strings gives three lines there. With three vertices the same array gives three texts,
        // cell `i` going to vertex `i`. Any other count needs a cell array with exactly as many
        // elements, and no vertices with an empty cell array add nothing.
        const std::size_t count = vyGetN(vertices);
        if (count == 1)
            return add(0, strings);
        if (vyGetClassID(strings) != vyCELL_CLASS || vyGetNumberOfElements(strings) != count)
            throw PropertyException("VertexData", gui_objects::InvalidArrayShapeException());
        for (std::size_t i = 0; i < count; ++i)
            add(i, vyGetCell(strings, i));
    }

private:
    // Runs once for each builder. A later change to this state set would show in all the texts of
    // the host object.
    osg::ref_ptr<osg::StateSet> makeStateSet() const {
        osg::ref_ptr stateSet = new osg::StateSet;
        // When the text keeps the scissor test, the mode is left unset here and so is inherited
        // from the nodes above.
        if (!text_.keepsScissorTest())
            stateSet->setMode(GL_SCISSOR_TEST, protectedOff);
        disableClipPlanes(*stateSet); // a text is clipped whole, by its anchor
        stateSet->setAttributeAndModes(new osg::BlendFunc);
        setLayerRenderBin(*stateSet, text_.getLayer(), true, request_.state.isDepthSortOn());

        // Scaled to pixels for the frame around the text: a width of 0.5 at 2 pixels per point
        // gives 1.
        const double frameWidth = text_.getLineWidth() * pixelsPerPoint_;
        applyLineWidthAndStipple(*stateSet, text_.getLineStyle(), frameWidth);
        addUserData(*stateSet, new LineWidthUserData(frameWidth, text_.getLineStyle()));
        return stateSet;
    }

    // The position is converted first, so a bad coordinate throws even where the text is empty.
    void add(std::size_t vertex, const vyArray* strings) {
        osg::Vec3f position;
        if (!copyValuesToVec3f(&position, text_.getVertexData().getPtr(), 1, vertex))
            throw UnconvertableCoordinateException();
        auto lines =
            readProperty("StringData", [&] { return gui_objects::createUTF16StringsFromArray(strings); });
        // True for an empty list as well, so a vertex without any line gets no drawable. One line
        // with characters is enough to keep all of them: "a", "", "b" stays three lines, with the
        // blank one in its place.
        if (std::ranges::all_of(lines, [](const auto& line) { return line.empty(); }))
            return;

        const osg::ref_ptr drawable = new TextDrawable;
        drawable->setPosition(position);
        for (gui_objects::UTF16String& line : lines)
            drawable->addString(std::move(line));
        applyLettering(*drawable);
        applyBox(*drawable);
        drawable->setClipTest(text_.isClipping());
        // The node that supplies the view is also the one that holds the drawable, added below.
        drawable->setTransformProvider(&node_);
        drawable->setStateSet(stateSet_);
        attachNodeUserData(*drawable, request_.sceneNodeId);
        addUserData(*drawable, new CustomBlendMode);
        node_.addDrawable(drawable);
    }

    void applyLettering(TextDrawable& drawable) const {
        drawable.setInterpreter(convert(text_.getInterpreter()));
        drawable.setRotation(osg::DegreesToRadians(text_.getRotation()));
        drawable.setAlignment(convert(text_.getHorizontalAlignment()), convert(text_.getVerticalAlignment()));
        drawable.setColor(readColor(text_.getColor()).value_or(Color4b{0, 0, 0}));
        drawable.setTextHandlerFlag(text_.getFontSmoothing());
        drawable.setPixelsPerPoint(pixelsPerPoint_);
    }

    // The box has two independent parts, and a part whose colour cannot be read keeps its flag
    // untouched.
    void applyBox(TextDrawable& drawable) const {
        drawable.setMargin(text_.getMargin());
        if (const auto color = readColor(text_.getBackgroundColor())) {
            drawable.setHasBackgroundColor(true);
            drawable.setBackgroundColor(*color);
        }
        // An edge needs a line style as well as a colour; without one, the colour alone draws
        // nothing.
        if (const auto color = readColor(text_.getEdgeColor());
            color && text_.getLineStyle() != LineStyle::None) {
            drawable.setHasEdgeColor(true);
            drawable.setEdgeColor(*color);
        }
    }

    const Text& text_;
    const PeerRequest& request_;
    TextNode& node_;
    double pixelsPerPoint_;
    osg::ref_ptr<osg::StateSet> stateSet_;
};

} // namespace

// An invisible text that can be picked is still built in full, with a mask that tells the two
// apart. One that is neither gets an empty node, and its vertices and strings are not even looked
// at, so they cannot throw.
LeafPeer createTextPeer(Text& text, const PeerRequest& request) {
    const osg::ref_ptr node = new TextNode;
    const bool visible = text.getVisible() && request.state.isVisibleInState();
    const bool pickable =
        isPickable(checkPickableParts(text.getCOSReference(), request.state), visible, request.state);
    if (visible || pickable) {
        makeNodeMask(*node, pickable, visible, text.getLayer());
        TextBuilder(text, request, *node).addAll();
    }
    return node;
}

// Returns the top node first and the innermost one second. For data units both are the same plain
// group, which adds no transform.
GroupPeer createTextCompPeer(graphics::primitive::Text& text, const PeerRequest& request) {
    if (text.getUnits() == datatype::TextUnits::Data) {
        const osg::ref_ptr group = new osg::Group;
        disableClipPlanes(*group->getOrCreateStateSet());
        return {group, group};
    }

    const gui_objects::Rectangle2d viewport =
        convertViewportRectangle(request.state.getViewport(), request.client.getScreenResolution());
    const osg::ref_ptr pixels = new ScreenCoords;
    pixels->setMode(ScreenCoords::Mode::WindowAnchored);
    // The viewport counts its pixels from 1 and the anchor from 0: a viewport that starts at (1,
    // 1) gives the anchor (0, 0).
    pixels->setAnchor({viewport.getXMin() - 1, viewport.getYMin() - 1, compositeTextDepth});

    const osg::ref_ptr projection = new YFlipProjection;
    disableClipPlanes(*projection->getOrCreateStateSet());
    projection->addChild(pixels);
    return {projection, pixels};
}

} // namespace kz::openscenegraph
