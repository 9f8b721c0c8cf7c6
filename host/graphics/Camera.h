#pragma once

#include "graphics/SceneNode.h"
#include "gui_objects/Color.h"
#include "gui_objects/Matrix.h"
#include "gui_objects/Rectangle.h"

namespace graphics::primitive::world {

/// Lights the objects of its camera that have normals. It is placed like any other object.
class LightSource : public Peered<LightSource, SceneNode> {
public:
    static const char* getClassName() { return "LightSource"; }

    datatype::LightKind getKind() const { return kind_; }
    void setKind(datatype::LightKind kind) { set(kind_, kind); }
    /// For a directional light, the direction towards it.
    const gui_objects::Point3d& getPosition() const { return position_; }
    void setPosition(const gui_objects::Point3d& position) { set(position_, position); }
    const gui_objects::Color4d& getColor() const { return color_; }
    void setColor(const gui_objects::Color4d& color) { set(color_, color); }

    /// Its number among the lights of its camera, which gives it out; -1 when it does not shine.
    int getIndex() const { return index_; }
    void setIndex(int index);

private:
    datatype::LightKind kind_ = datatype::LightKind::Directional;
    gui_objects::Point3d position_{0, 0, 1};
    gui_objects::Color4d color_{1, 1, 1, 1};
    int index_ = -1;
};

} // namespace graphics::primitive::world

namespace graphics::axis::camera {

/// One view in a figure. Its projection fills its viewport, but what lies beyond is drawn too.
class Camera : public primitive::world::Peered<Camera, primitive::world::ParentNode> {
public:
    /// All that the peers of lit objects take from their camera.
    struct Lighting {
        struct Light {
            ombix::COSInterfacePtr source;
            gui_objects::Color4d color;
            friend bool operator==(const Light&, const Light&) = default;
        };
        std::vector<Light> lights;
        gui_objects::Color4b ambient;
        bool perspective = false;

        friend bool operator==(const Lighting&, const Lighting&) = default;
    };

    static const char* getClassName() { return "Camera"; }
    Camera() : Peered({.viewport = true}) {}

    /// The plot box, in pixels counted from 1. By default the whole canvas.
    void setViewport(const gui_objects::Rectangle2d& viewport) { set(viewport_, viewport); }
    gui_objects::Rectangle2d getViewportInIntegerPixels() const;

    /// Both getters throw a `kz::MsgException` for a matrix that is not finite. The renderer moves the near
    /// and far planes to fit all that lies in front of the eye.
    const gui_objects::Matrix4x4d& getProjectionMatrix() const;
    void setProjectionMatrix(const gui_objects::Matrix4x4d& matrix) { set(projection_, matrix); }
    const gui_objects::Matrix4x4d& getViewMatrix() const;
    void setViewMatrix(const gui_objects::Matrix4x4d& matrix) { set(view_, matrix); }

    /// Whether depth decides what covers what in the middle layer. By default the order of the children does.
    void setDepthSort(bool on) { set(depthSort_, on); }
    datatype::TransparencyMethod getTransparencyMethod() const { return transparencyMethod_; }
    void setTransparencyMethod(datatype::TransparencyMethod method) { set(transparencyMethod_, method); }
    datatype::NearFarSource getNearFarSource() const { return nearFarSource_; }
    void setNearFarSource(datatype::NearFarSource source) { set(nearFarSource_, source); }

    gui_objects::Color4b getAmbientLightColor() const { return ambientLightColor_; }
    void setAmbientLightColor(gui_objects::Color4b color) { set(ambientLightColor_, color); }

    /// The lights below the camera that shine, as of the update in progress.
    static constexpr unsigned getMaxLights() { return 8; }
    unsigned getNumLights() const { return lighting_.lights.size(); }
    const ombix::COSInterfacePtr& getLight(unsigned index) const { return lighting_.lights.at(index).source; }
    const Lighting& getLighting() const { return lighting_; }

    void enter(kz::UpdateState& state) override;

private:
    void gatherLights(const SceneNode& parent, bool visible);

    std::optional<gui_objects::Rectangle2d> viewport_;
    gui_objects::Rectangle2d canvasViewport_;
    gui_objects::Matrix4x4d projection_;
    gui_objects::Matrix4x4d view_;
    bool depthSort_ = false;
    datatype::TransparencyMethod transparencyMethod_ = datatype::TransparencyMethod::DepthPeeling;
    datatype::NearFarSource nearFarSource_ = datatype::NearFarSource::BoundingVolumes;
    gui_objects::Color4b ambientLightColor_{255, 255, 255, 255};
    Lighting lighting_;
};

} // namespace graphics::axis::camera
