#pragma once

#include "graphics/Primitive.h"
#include "gui_objects/Font.h"

namespace graphics::datatype {

struct Font {
    std::string name = "DejaVu Sans";
    float points = 10;
    FontWeightType weight = FontWeightType::Normal;
    FontAngleType angle = FontAngleType::Normal;

    friend auto operator<=>(const Font&, const Font&) = default;
};

} // namespace graphics::datatype

namespace graphics::primitive::world {

/// Upright text of a fixed size, anchored at each vertex. With clipping on, a text whose anchor is clipped
/// is hidden whole.
class Text : public Peered<Text, Primitive> {
public:
    static const char* getClassName() { return "Text"; }

    /// A character array, or cells of them: one cell for each vertex, or the lines of the only vertex.
    const datatype::ArrayBase& getStringData() const { return stringData_; }
    void setStringData(datatype::ArrayBase data) { set(stringData_, std::move(data)); }
    void setStrings(const std::vector<std::string>& utf8) { setStringData(datatype::makeStrings(utf8)); }

    const datatype::Font& getFont() const { return font_; }
    void setFont(datatype::Font font) { set(font_, std::move(font)); }
    bool getFontSmoothing() const { return fontSmoothing_; }
    void setFontSmoothing(bool on) { set(fontSmoothing_, on); }
    datatype::TextInterpreter getInterpreter() const { return interpreter_; }
    void setInterpreter(datatype::TextInterpreter interpreter) { set(interpreter_, interpreter); }

    /// In degrees, counter-clockwise.
    double getRotation() const { return rotation_; }
    void setRotation(double degrees) { set(rotation_, degrees); }
    datatype::HorizontalAlignment getHorizontalAlignment() const { return horizontal_; }
    datatype::VerticalAlignment getVerticalAlignment() const { return vertical_; }
    void setAlignment(datatype::HorizontalAlignment horizontal, datatype::VerticalAlignment vertical) {
        set(horizontal_, horizontal);
        set(vertical_, vertical);
    }

    /// Each is one colour. Unset, the text is black and has no box and no frame.
    const datatype::ArrayBase& getColor() const { return color_; }
    void setColor(gui_objects::Color4b color) { set(color_, datatype::makeColors({color})); }
    const datatype::ArrayBase& getBackgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(gui_objects::Color4b color) {
        set(backgroundColor_, datatype::makeColors({color}));
    }
    const datatype::ArrayBase& getEdgeColor() const { return edgeColor_; }
    void setEdgeColor(gui_objects::Color4b color) { set(edgeColor_, datatype::makeColors({color})); }

    /// Of the box and its frame; lengths are in points.
    double getMargin() const { return margin_; }
    void setMargin(double margin) { set(margin_, margin); }
    double getLineWidth() const { return lineWidth_; }
    void setLineWidth(double width) { set(lineWidth_, width); }
    datatype::LineStyle getLineStyle() const { return lineStyle_; }
    void setLineStyle(datatype::LineStyle style) { set(lineStyle_, style); }

    /// Whether a scissor rectangle above cuts the text.
    bool keepsScissorTest() const { return keepScissorTest_; }
    void setKeepScissorTest(bool on) { set(keepScissorTest_, on); }

private:
    datatype::ArrayBase stringData_;
    datatype::Font font_;
    bool fontSmoothing_ = true;
    datatype::TextInterpreter interpreter_ = datatype::TextInterpreter::Plain;
    double rotation_ = 0;
    datatype::HorizontalAlignment horizontal_ = datatype::HorizontalAlignment::Left;
    datatype::VerticalAlignment vertical_ = datatype::VerticalAlignment::Baseline;
    datatype::ArrayBase color_;
    datatype::ArrayBase backgroundColor_;
    datatype::ArrayBase edgeColor_;
    double margin_ = 3;
    double lineWidth_ = 0.5;
    datatype::LineStyle lineStyle_ = datatype::LineStyle::Solid;
    bool keepScissorTest_ = false;
};

} // namespace graphics::primitive::world
