#pragma once

#include "graphics/Primitive.h"

namespace graphics::primitive::world {

/// A symbol of a fixed size at each vertex. By default a black outline without a face.
class Marker : public Peered<Marker, IndexedPrimitive> {
public:
    struct Colors {
        datatype::ColorBinding binding = datatype::ColorBinding::None;
        datatype::ColorType type = datatype::ColorType::TrueColor;
        datatype::PrimitiveColorData data; ///< 4 x N, uint8 for a dot
    };

    static const char* getClassName() { return "Marker"; }
    static Colors makeColors(datatype::ColorBinding binding,
                             const std::vector<gui_objects::Color4b>& colors) {
        return {binding, colorTypeOf(colors), datatype::makeColors(colors)};
    }

    datatype::PrimMarkerStyle getStyle() const { return style_; }
    void setStyle(datatype::PrimMarkerStyle style) { set(style_, style); }
    /// Both in points.
    double getSize() const { return size_; }
    void setSize(double size) { set(size_, size); }
    double getLineWidth() const { return lineWidth_; }
    void setLineWidth(double width) { set(lineWidth_, width); }

    /// A dot has its edge colours.
    const Colors& getEdgeColors() const { return edgeColors_; }
    void setEdgeColors(Colors colors) { set(edgeColors_, std::move(colors)); }
    void setEdgeColor(gui_objects::Color4b color) {
        setEdgeColors(makeColors(datatype::ColorBinding::Object, {color}));
    }
    const Colors& getFaceColors() const { return faceColors_; }
    void setFaceColors(Colors colors) { set(faceColors_, std::move(colors)); }
    void setFaceColor(gui_objects::Color4b color) {
        setFaceColors(makeColors(datatype::ColorBinding::Object, {color}));
    }

    /// Shows or hides each marker whole, by where its centre lies, instead of cutting it.
    bool getClipByCenter() const { return clipByCenter_; }
    void setClipByCenter(bool on) { set(clipByCenter_, on); }
    bool getAlignVertexCenters() const { return alignVertexCenters_; }
    void setAlignVertexCenters(bool on) { set(alignVertexCenters_, on); }

private:
    datatype::PrimMarkerStyle style_ = datatype::PrimMarkerStyle::Circle;
    double size_ = 6;
    double lineWidth_ = 0.5;
    Colors edgeColors_ = makeColors(datatype::ColorBinding::Object, {{0, 0, 0}});
    Colors faceColors_;
    bool clipByCenter_ = false;
    bool alignVertexCenters_ = false;
};

} // namespace graphics::primitive::world
