#pragma once

#include "graphics/Camera.h"
#include "graphics/UpdateState.h"

namespace graphics {

/// The root of a tree of scene objects. Its children are cameras, drawn in their order.
class Figure : public primitive::world::ParentNode {
public:
    axis::camera::Camera& addCamera() { return add<axis::camera::Camera>(); }

    /// Unset, the canvas keeps the colour that it has.
    const std::optional<gui_objects::Color4b>& getColor() const { return color_; }
    void setColor(gui_objects::Color4b color) { color_ = color; }

    /// What the cameras inherit.
    kz::UpdateState::Settings settings;

    /// A figure has no peer: the server's list of cameras stands for it.
    gui_objects::Cookie doCreate(kz::SceneClient&, kz::UpdateState&) override { return {}; }

private:
    std::optional<gui_objects::Color4b> color_;
};

} // namespace graphics
