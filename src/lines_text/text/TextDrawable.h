#pragma once

#include "gui_objects/Font.h"
#include "kzcore/Exceptions.h"

#include <osg/Drawable>

#include <array>

namespace kz::openscenegraph {

class TextImage;
class TransformProvider;

/// That a text is too large for its font library to draw its letters.
RenderingException describeTooLarge(gui_objects::Cookie sceneNodeId = {});

/// What a text says, and how.
struct TextState {
    osg::Vec3f position;
    gui_objects::font::StringProps props{.verticalAlignment = gui_objects::font::VerticalAlignment::Top};
    std::shared_ptr<gui_objects::font::Font> font;
    gui_objects::Color4b color{.alpha = 0};
    gui_objects::Color4b backgroundColor{.alpha = 0};
    gui_objects::Color4b edgeColor{.alpha = 0};
    bool hasBackgroundColor = false;
    bool hasEdgeColor = false;
    double margin = 0;
    bool textHandlerFlag = true;
    float pixelsPerPoint = 4.0f / 3;
    std::vector<gui_objects::UTF16String> strings;
    gui_objects::font::Interpreter interpreter = gui_objects::font::Interpreter::Plain;
};

/// Some lines of text at a point of the scene, facing the viewer at a fixed size in pixels, with a filled box
/// and a frame if asked. To bounds and hit tests it is the quad of its box.
///
/// It is filled on the host's thread and then belongs to the rendering thread, but may die on either. Only
/// the font may be set after that. Without a font, a transform provider or a finite box it has no bound and
/// is culled.
class TextDrawable : public osg::Drawable {
public:
    /// Bottom left, bottom right, top left, top right: a triangle strip.
    using Corners = std::array<osg::Vec3f, 4>;

    TextDrawable();
    /// The copy shares the font and the image, and its clip test is off.
    TextDrawable(const TextDrawable& other, const osg::CopyOp& copyOp = osg::CopyOp::SHALLOW_COPY);
    META_Object(kz::openscenegraph, TextDrawable);

    const osg::Vec3f& getPosition() const { return text_.position; }
    void setPosition(const osg::Vec3f& position) { text_.position = position; }
    /// In radians, counter-clockwise on the screen.
    double getRotation() const { return text_.props.rotation; }
    void setRotation(double radians) { text_.props.rotation = radians; }
    auto getHorizontalAlignment() const { return text_.props.horizontalAlignment; }
    auto getVerticalAlignment() const { return text_.props.verticalAlignment; }
    void setAlignment(gui_objects::font::HorizontalAlignment horizontal,
                      gui_objects::font::VerticalAlignment vertical) {
        text_.props.horizontalAlignment = horizontal;
        text_.props.verticalAlignment = vertical;
    }

    const std::vector<gui_objects::UTF16String>& getStrings() const { return text_.strings; }
    void addString(gui_objects::UTF16String line) { text_.strings.push_back(std::move(line)); }
    gui_objects::font::Interpreter getInterpreter() const { return text_.interpreter; }
    void setInterpreter(gui_objects::font::Interpreter interpreter) { text_.interpreter = interpreter; }

    /// Null until set. A text that is already laid out keeps its looks until its size changes.
    gui_objects::font::Font* getFont() const { return text_.font.get(); }
    void setFont(std::shared_ptr<gui_objects::font::Font> font);
    /// Whether the font library smooths the text.
    bool getTextHandlerFlag() const { return text_.textHandlerFlag; }
    void setTextHandlerFlag(bool on) { text_.textHandlerFlag = on; }
    /// Of the canvas, before any pixel scale.
    float getPixelsPerPoint() const { return text_.pixelsPerPoint; }
    void setPixelsPerPoint(float pixelsPerPoint) { text_.pixelsPerPoint = pixelsPerPoint; }

    gui_objects::Color4b getColor() const { return text_.color; }
    void setColor(gui_objects::Color4b color) { text_.color = color; }
    bool hasBackgroundColor() const { return text_.hasBackgroundColor; }
    void setHasBackgroundColor(bool on) { text_.hasBackgroundColor = on; }
    gui_objects::Color4b getBackgroundColor() const { return text_.backgroundColor; }
    void setBackgroundColor(gui_objects::Color4b color) { text_.backgroundColor = color; }
    /// The frame's width and stipple are those of the state set.
    bool hasEdgeColor() const { return text_.hasEdgeColor; }
    void setHasEdgeColor(bool on) { text_.hasEdgeColor = on; }
    gui_objects::Color4b getEdgeColor() const { return text_.edgeColor; }
    void setEdgeColor(gui_objects::Color4b color) { text_.edgeColor = color; }
    /// In points. It counts only when there is a background or a frame.
    void setMargin(double margin) { text_.margin = margin; }

    /// At the size of the last cull, its letters are too large for the font library to draw. Its box is drawn
    /// all the same.
    bool isTooLarge() const { return text_.font && provider_ && getTextHandler().isTooLarge(); }

    /// Hides the whole text when the clip node above cuts its anchor off.
    bool getClipTest() const { return clipTest_; }
    void setClipTest(bool on) { clipTest_ = on; }
    /// Not owned: it is the node that holds the text.
    void setTransformProvider(const TransformProvider* provider) { provider_ = provider; }

    /// The four `Corners` of the box in local coordinates, as of the last cull or hit test. All four are the
    /// anchor while the text cannot be laid out.
    const osg::Vec3f* getCornerPoints() const;

    osg::BoundingBox computeBoundingBox() const override;
    using osg::Drawable::accept;
    using osg::Drawable::supports;
    bool supports(const osg::PrimitiveFunctor&) const override { return true; }
    void accept(osg::PrimitiveFunctor& functor) const override;
    void drawImplementation(osg::RenderInfo& renderInfo) const override;
    void releaseGLObjects(osg::State* state) const override;

protected:
    ~TextDrawable() override;

private:
    class DrawableCullCallback;

    bool hasBox() const { return text_.hasBackgroundColor || text_.hasEdgeColor; }
    bool isAnchorClipped(osg::NodeVisitor& visitor) const;
    void followPixelScale(const osg::NodeVisitor& visitor);
    /// Once for each size: the box shows, but not the letters.
    void reportIfTooLarge(const osg::NodeVisitor& visitor);
    float getPixelSize() const;
    const gui_objects::font::TextHandler& getTextHandler() const;
    std::array<osg::Vec2d, 4> getBoxOffsets() const;
    gui_objects::Rectangle2d getReach() const;
    void drawBox(osg::State& state, const osg::Vec3d& anchor) const;

    TextState text_;
    const TransformProvider* provider_ = nullptr;
    bool clipTest_ = false;

    /// Of the last cull.
    double scale_ = 1;
    bool flipY_ = false;

    mutable std::unique_ptr<gui_objects::font::TextHandler> handler_;
    float reportedSize_ = 0;  ///< of the last report that the text is too large
    mutable Corners corners_; ///< computed with the bound
    mutable std::unique_ptr<TextImage> image_;
};

} // namespace kz::openscenegraph
