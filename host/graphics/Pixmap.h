#pragma once

#include "graphics/Arrays.h"
#include "graphics/SceneNode.h"

namespace graphics::primitive::world {

/// An image drawn pixel for pixel, with its lower left corner at a point of the scene.
class Pixmap : public Peered<Pixmap, SceneNode> {
public:
    static const char* getClassName() { return "Pixmap"; }

    /// 4 x width x height uint8, the bottom row first.
    const datatype::ArrayBase& getColorData() const { return colorData_; }
    void setColorData(datatype::ArrayBase data) { set(colorData_, std::move(data)); }
    /// 3 x 1.
    const datatype::ArrayBase& getPosition() const { return position_; }
    void setPosition(datatype::ArrayBase position) { set(position_, std::move(position)); }

private:
    datatype::ArrayBase colorData_;
    datatype::ArrayBase position_;
};

} // namespace graphics::primitive::world
