/*
 * Builds the OpenGL lights, light model and materials from the host's cameras, light sources and
 * reflectances. Light strengths can be scaled in two places: the factors here scale the lights,
 * and the reflectance strengths scale the material, which OpenGL multiplies together. The lights
 * made here carry colours only, so their positions must reach OpenGL by another route.
 */
#include "peers/Lighting.h"

#include <algorithm>

namespace kz::openscenegraph {

using graphics::axis::camera::Camera;
using graphics::primitive::world::LightSource;

// The position is left out because OpenGL would transform it by the model view matrix current at
// this moment, and so move the light with the object being drawn.
void Light::apply(osg::State&) const {
    const GLenum light = GL_LIGHT0 + getLightNum();
    glLightfv(light, GL_AMBIENT, getAmbient().ptr());
    glLightfv(light, GL_DIFFUSE, getDiffuse().ptr());
    glLightfv(light, GL_SPECULAR, getSpecular().ptr());
}

// The order of the arguments matters. Comparisons with NaN are false, so min hands back its first
// argument, the NaN, and max then hands back its own first, low.
float clampToRange(float low, float value, float high) {
    return std::max(low, std::min(value, high));
}

// The factor scales red, green and blue alone, without clamping: 0.5 times (1, 0.5, 0) gives (0.5,
// 0.25, 0, 1).
osg::Vec4f scaleColor(float factor, const gui_objects::Color4d& color) {
    return {osg::Vec3f(color.red, color.green, color.blue) * factor, 1};
}

float shininessFromExponent(float specularExponent) {
    constexpr float maxShininess = 128;
    // OpenGL measures from the halfway vector, which takes about this much more for a highlight of the same
    // size.
    constexpr float perExponent = 4;
    // An exponent of 10 gives 40, and anything from 32 upwards gives 128.
    return clampToRange(0, perExponent * specularExponent, maxShininess);
}

const LightSource* getCameraLightSource(const Camera& camera, unsigned index) {
    return ombix::getPart<LightSource>(camera.getLight(index));
}

osg::ref_ptr<Light> makeLightFromLightSource(const LightSource& source, float diffuseFactor,
                                             float specularFactor) {
    osg::ref_ptr light = new Light(source.getIndex());
    // Black here leaves ambient light to the light model, so it does not grow with the number of
    // lights.
    light->setAmbient({0, 0, 0, 1});
    light->setDiffuse(scaleColor(diffuseFactor, source.getColor()));
    light->setSpecular(scaleColor(specularFactor, source.getColor()));
    return light;
}

std::vector<osg::ref_ptr<Light>> makeCameraLights(const Camera& camera, float diffuseFactor,
                                                  float specularFactor) {
    std::vector<osg::ref_ptr<Light>> lights;
    // The result can be shorter than the camera's list, since entries that are no light source are
    // skipped. A light's OpenGL number comes from its source, not from its place in either list.
    for (unsigned index = 0; index < camera.getNumLights(); ++index)
        if (const LightSource* source = getCameraLightSource(camera, index))
            lights.push_back(makeLightFromLightSource(*source, diffuseFactor, specularFactor));
    return lights;
}

osg::ref_ptr<osg::LightModel> makeLightModel(const Camera& camera, float ambientFactor) {
    osg::ref_ptr model = new osg::LightModel;
    model->setAmbientIntensity(scaleColor(ambientFactor, camera.getAmbientLightColor().asColor4d()));
    // With a local viewer OpenGL works out highlights from the direction between eye and vertex,
    // and otherwise from one fixed direction.
    model->setLocalViewer(camera.getLighting().perspective);
    return model;
}

osg::ref_ptr<osg::Material> makeLitMaterial(const osg::Vec4f& color,
                                            const graphics::primitive::world::Reflectance& reflectance) {
    const auto scaled = [](const osg::Vec4f& full, double strength) {
        // Alpha stays as it is, so a weak strength darkens a colour without making it more
        // transparent.
        return osg::Vec4f(osg::Vec3f(full.r(), full.g(), full.b()) * clampToRange(0, strength, 1), full.a());
    };
    const float whiteness = clampToRange(0, reflectance.specularColorReflectance, 1);
    // Highlights run from the object's colour at 0 to white at 1. Red with a whiteness of 0.25
    // gives (1, 0.25, 0.25).
    const osg::Vec4f highlight = osg::Vec4f(1, 1, 1, 1) * whiteness + color * (1 - whiteness);

    constexpr auto faces = osg::Material::FRONT_AND_BACK;
    osg::ref_ptr material = new osg::Material;
    material->setAmbient(faces, scaled(color, reflectance.ambientStrength));
    material->setDiffuse(faces, scaled(color, reflectance.diffuseStrength));
    material->setSpecular(faces, scaled(highlight, reflectance.specularStrength));
    material->setShininess(faces, shininessFromExponent(reflectance.specularExponent));
    return material;
}

osg::ref_ptr<osg::Material> makeUnlitMaterial(const osg::Vec4f& color) {
    osg::ref_ptr material = new osg::Material;
    material->setDiffuse(osg::Material::FRONT_AND_BACK, color);
    return material;
}

} // namespace kz::openscenegraph
