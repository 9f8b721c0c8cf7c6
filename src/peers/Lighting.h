#pragma once

#include "graphics/Camera.h"
#include "graphics/Geometry.h"

#include <osg/Light>
#include <osg/LightModel>
#include <osg/Material>

// The lights and materials of lit peers.

namespace kz::openscenegraph {

/// Sets only the colours of an OpenGL light, which stays where its light source has put it. That lets each
/// object see the lights at strengths of its own.
class Light : public osg::Light {
public:
    Light() = default;
    explicit Light(unsigned number) : osg::Light(number) {}
    Light(const Light& other, const osg::CopyOp& copyOp = osg::CopyOp::SHALLOW_COPY)
        : osg::Light(other, copyOp) {}

    void apply(osg::State& state) const override;

    META_StateAttribute(kz::openscenegraph, Light, LIGHT)
};

/// NaN gives the lower end.
float clampToRange(float low, float value, float high);
/// The result is opaque.
osg::Vec4f scaleColor(float factor, const gui_objects::Color4d& color);
/// OpenGL's shininess, from 0 to 128.
float shininessFromExponent(float specularExponent);

/// Null when the camera's light of that index is gone, or no light source.
const graphics::primitive::world::LightSource*
getCameraLightSource(const graphics::axis::camera::Camera& camera, unsigned index);

osg::ref_ptr<Light> makeLightFromLightSource(const graphics::primitive::world::LightSource& source,
                                             float diffuseFactor, float specularFactor);
/// One for each light source of the camera.
std::vector<osg::ref_ptr<Light>> makeCameraLights(const graphics::axis::camera::Camera& camera,
                                                  float diffuseFactor = 1, float specularFactor = 1);

/// The camera's ambient light, with highlights that follow its kind of projection.
osg::ref_ptr<osg::LightModel> makeLightModel(const graphics::axis::camera::Camera& camera,
                                             float ambientFactor = 1);

/// For an object of one colour.
osg::ref_ptr<osg::Material> makeLitMaterial(const osg::Vec4f& color,
                                            const graphics::primitive::world::Reflectance& reflectance);
/// Applying it makes the colour OpenGL's current one.
osg::ref_ptr<osg::Material> makeUnlitMaterial(const osg::Vec4f& color);

} // namespace kz::openscenegraph
