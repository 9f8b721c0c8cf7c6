/*
 * Gathers what lit objects take from their camera, afresh each time an update enters it. `enter`
 * resets the lighting and then walks the nodes below to number the lights that shine. Matrices are
 * checked when read through their getters, not when set.
 */
#include "graphics/Camera.h"

#include "graphics/UpdateState.h"
#include "kzcore/Exceptions.h"

using graphics::primitive::world::LightSource;

// Gathering hands out indices on every entry, so an unchanged one must not count as a change.
void LightSource::setIndex(int index) {
    if (index != index_)
        set(index_, index);
}

namespace graphics::axis::camera {
namespace {

const gui_objects::Matrix4x4d& finite(const gui_objects::Matrix4x4d& matrix, const char* role) {
    if (!matrix.isFinite())
        throw kz::KeyedException<"KORVAX:kzcore:Camera", "InvalidMatrix">(role);
    return matrix;
}

} // namespace

gui_objects::Rectangle2d Camera::getViewportInIntegerPixels() const {
    return viewport_.value_or(canvasViewport_).asRectangle2i().asRectangle2d();
}

const gui_objects::Matrix4x4d& Camera::getProjectionMatrix() const {
    return finite(projection_, "projection");
}

const gui_objects::Matrix4x4d& Camera::getViewMatrix() const {
    return finite(view_, "view");
}

void Camera::enter(kz::UpdateState& state) {
    SceneNode::enter(state);
    state.camera = this;
    state.settings.depthSort = depthSort_;
    canvasViewport_ = state.viewport;
    // This also empties the list of lights, from whose length `gatherLights` takes the next index.
    lighting_ = {.ambient = ambientLightColor_, .perspective = !projection_.isAffine()};
    gatherLights(*this, true);
}

void Camera::gatherLights(const SceneNode& parent, bool visible) {
    for (const auto& child : parent.getChildren()) {
        // Hidden branches are walked too, so that their lights get -1 instead of keeping an old
        // index.
        const bool shown = visible && child->getVisible();
        if (auto* light = dynamic_cast<LightSource*>(child.get())) {
            const bool shines =
                shown && light->getKind() != datatype::LightKind::None && getNumLights() < getMaxLights();
            // Taken before the light is appended, the index is its place in `lights`: the first
            // gets 0, the eighth 7, a ninth -1.
            light->setIndex(shines ? static_cast<int>(getNumLights()) : -1);
            if (shines)
                lighting_.lights.push_back({light->getCOSReference(), light->getColor()});
        } else if (!child->getChildren().empty() && !dynamic_cast<Camera*>(child.get())) {
            // A nested camera is skipped, as its lights belong to its own `enter`.
            gatherLights(*child, shown);
        }
    }
}

} // namespace graphics::axis::camera
