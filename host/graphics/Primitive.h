#pragma once

#include "graphics/Arrays.h"
#include "graphics/SceneNode.h"

namespace graphics::primitive::world {

/// A scene object that draws something at its vertices.
class Primitive : public SceneNode, public mixin::Pickable {
public:
    /// 3 x N single.
    const datatype::PrimitiveVertexData& getVertexData() const { return vertexData_; }
    void setVertexData(datatype::PrimitiveVertexData data) { set(vertexData_, std::move(data)); }
    void setVertices(const std::vector<gui_objects::Point3d>& points) {
        setVertexData(datatype::makeVectors(points));
    }

    datatype::Layer getLayer() const { return layer_; }
    void setLayer(datatype::Layer layer) { set(layer_, layer); }
    /// Whether the clip nodes and scissor rectangles above apply.
    bool isClipping() const { return clipping_; }
    void setClipping(bool on) { set(clipping_, on); }

protected:
    using SceneNode::SceneNode;

private:
    datatype::PrimitiveVertexData vertexData_;
    datatype::Layer layer_ = datatype::Layer::Middle;
    bool clipping_ = true;
};

/// A primitive that may pick its vertices by index.
class IndexedPrimitive : public Primitive {
public:
    /// uint32, counted from 1. Without indices each vertex is used once, in order.
    const datatype::ArrayBase& getVertexIndices() const { return vertexIndices_; }
    void setVertexIndices(datatype::ArrayBase indices) { set(vertexIndices_, std::move(indices)); }

protected:
    using Primitive::Primitive;

private:
    datatype::ArrayBase vertexIndices_;
};

/// The type under which these colours are drawn as they are meant: with blending only if one needs it.
datatype::ColorType colorTypeOf(const std::vector<gui_objects::Color4b>& colors);

} // namespace graphics::primitive::world
