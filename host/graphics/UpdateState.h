#pragma once

#include "gui_objects/Rectangle.h"

namespace graphics::axis::camera {
class Camera;
}

namespace kz {

class SceneNodeException;

/// What a scene object inherits from the figure and its ancestors while its peer is built.
class UpdateState {
public:
    /// What every peer may depend on.
    struct Settings {
        int screenResolution = 96; ///< pixels per inch
        bool visible = true;
        bool hitTest = true;
        bool depthSort = false;
        bool transforms = true;
        bool wideLines = true;

        friend bool operator==(const Settings&, const Settings&) = default;
    };

    Settings settings;
    /// The whole canvas, in pixels counted from 1.
    gui_objects::Rectangle2d viewport;
    /// The nearest camera above; only a camera itself may be built without one.
    const graphics::axis::camera::Camera* camera = nullptr;

    const graphics::axis::camera::Camera* getCamera() const { return camera; }
    const gui_objects::Rectangle2d& getViewport() const { return viewport; }
    int getScreenResolution() const { return settings.screenResolution; }
    double getPixelsPerPoint() const { return settings.screenResolution / 72.0; }

    /// Whether the camera has a light.
    bool isLightingOn() const;
    bool isDepthSortOn() const { return settings.depthSort; }
    bool isHitTestOn() const { return settings.hitTest; }
    bool isVisibleInState() const { return settings.visible; }
    bool areTransformsApplied() const { return settings.transforms; }
    bool wantsWideLines() const { return settings.wideLines; }

    /// Tells the user of an error that does not stop the peer from being built.
    void reportException(const SceneNodeException& exception) const;
};

} // namespace kz
