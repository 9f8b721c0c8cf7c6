#pragma once

#include "graphics/Arrays.h"
#include "graphics/SceneNode.h"
#include "gui_objects/Matrix.h"
#include "gui_objects/Rectangle.h"

// The scene objects that gather, place or clip their children.

namespace graphics::primitive::world {

class Group : public Peered<Group, ParentNode> {
public:
    static const char* getClassName() { return "Group"; }
};

/// Cuts off what its children draw outside a box or a set of planes.
class ClipNode : public Peered<ClipNode, ParentNode> {
public:
    static const char* getClassName() { return "ClipNode"; }

    /// 3 x 2: the least and the greatest corner of a box. 4 x N, N up to 6: planes (a, b, c, d) that keep the
    /// points with ax + by + cz + d >= 0.
    const datatype::ArrayBase& getPosition() const { return position_; }
    void setPosition(datatype::ArrayBase position) { set(position_, std::move(position)); }
    void setBox(const gui_objects::Point3d& min, const gui_objects::Point3d& max) {
        setPosition(datatype::makeVectors({min, max}));
    }

private:
    datatype::ArrayBase position_;
};

/// Cuts off what its children draw outside a rectangle of the canvas.
class ScissorRectangleClipNode : public Peered<ScissorRectangleClipNode, ParentNode> {
public:
    static const char* getClassName() { return "ScissorRectangleClipNode"; }
    ScissorRectangleClipNode() : Peered({.viewport = true}) {}

    /// In pixels counted from 1.
    const gui_objects::Rectangle2d& getPosition() const { return position_; }
    void setPosition(const gui_objects::Rectangle2d& position) { set(position_, position); }

private:
    gui_objects::Rectangle2d position_;
};

/// Repeats its children, measured in points, at each anchor.
class CompositeMarker : public Peered<CompositeMarker, ParentNode> {
public:
    static const char* getClassName() { return "CompositeMarker"; }

    /// 3 x N single.
    const datatype::ArrayBase& getAnchor() const { return anchor_; }
    void setAnchor(datatype::ArrayBase anchor) { set(anchor_, std::move(anchor)); }

private:
    datatype::ArrayBase anchor_;
};

} // namespace graphics::primitive::world

namespace graphics::primitive {

class Transform : public world::Peered<Transform, world::ParentNode> {
public:
    static const char* getClassName() { return "Transform"; }

    const gui_objects::Matrix4x4d& getMatrixValue() const { return matrix_; }
    void setMatrixValue(const gui_objects::Matrix4x4d& matrix) { set(matrix_, matrix); }

private:
    gui_objects::Matrix4x4d matrix_;
};

/// A composite text: its children escape the clip planes, and are placed in data units or in pixels from the
/// lower left of the canvas.
class Text : public world::Peered<Text, world::ParentNode> {
public:
    static const char* getClassName() { return "TextComp"; }
    Text() : Peered({.viewport = true}) {}

    datatype::TextUnits getUnits() const { return units_; }
    void setUnits(datatype::TextUnits units) { set(units_, units); }

private:
    datatype::TextUnits units_ = datatype::TextUnits::Data;
};

} // namespace graphics::primitive

namespace graphics::axis::dataspace {

/// Maps the data coordinates of its children into the world of their camera.
class DataSpace : public primitive::world::Peered<DataSpace, primitive::world::ParentNode> {
public:
    static const char* getClassName() { return "DataSpace"; }

    const gui_objects::Matrix4x4d& getDataToWorldMatrix() const { return dataToWorld_; }
    void setDataToWorldMatrix(const gui_objects::Matrix4x4d& matrix) { set(dataToWorld_, matrix); }

private:
    gui_objects::Matrix4x4d dataToWorld_;
};

} // namespace graphics::axis::dataspace
