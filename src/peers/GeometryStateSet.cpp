/*
 * Translates an Appearance and the primitive's own properties into one OpenSceneGraph state set.
 * buildStateSet first takes the lit or the unlit branch, then adds texture, shade model, clipping,
 * face culling, polygon offset and blending. A state set inherits what it leaves out, so helpers
 * such as setFaceCulling switch a feature off explicitly instead of leaving it unset. Only the lit
 * branch uses the camera.
 */
#include "peers/GeometryStateSet.h"

#include "arrays/GeometryCullCallback.h"
#include "graphics/UpdateState.h"
#include "peers/Lighting.h"
#include "peers/PeerState.h"
#include "scene/Layers.h"

#include <osg/BlendFunc>
#include <osg/CullFace>
#include <osg/PolygonOffset>
#include <osg/TexEnv>

namespace kz::openscenegraph {
namespace {

using graphics::datatype::FaceCulling;
using graphics::primitive::world::FacePrimitive;
using graphics::primitive::world::GeometryPrimitive;
using graphics::primitive::world::Reflectance;

const osg::Vec4f white(1, 1, 1, 1);

// Varying colours without a texture need no material, so it is switched off for them. The default
// Appearance of a primitive that can only be picked takes the same path.
void setUnlit(osg::StateSet& stateSet, const Appearance& appearance) {
    // A texture may be multiplied by the material's colour, which by default is grey.
    if (appearance.objectColor || appearance.texture)
        stateSet.setAttributeAndModes(makeUnlitMaterial(appearance.objectColor.value_or(white)), protectedOn);
    else
        stateSet.setAttributeAndModes(new osg::Material, protectedOff);
    stateSet.setAttributeAndModes(new osg::LightModel, protectedOff);
    stateSet.setMode(GL_NORMALIZE, protectedOff);
}

// The vertex colours stand in for ambient and diffuse, so the strengths are 1 here and setLit puts
// the real ones into the lights. The exponent stays, because in OpenGL shininess belongs to the
// material.
osg::ref_ptr<osg::Material> makeColorTrackingMaterial(const Reflectance& reflectance) {
    osg::ref_ptr material = makeLitMaterial(white, {.ambientStrength = 1,
                                                    .diffuseStrength = 1,
                                                    .specularStrength = 1,
                                                    .specularExponent = reflectance.specularExponent});
    material->setColorMode(osg::Material::AMBIENT_AND_DIFFUSE);
    return material;
}

void setLit(osg::StateSet& stateSet, const Appearance& appearance, const Reflectance& reflectance,
            bool twoSided, const graphics::axis::camera::Camera& camera) {
    // A material that follows varying colours cannot weigh them as well, so the strengths move into the
    // lights.
    const auto& color = appearance.objectColor;
    // With a diffuse strength of 0.6, an object colour gets a light factor of 1 and leaves the 0.6
    // to its material; varying colours get 0.6 in the lights instead. Changing only one side would
    // count the strength twice or not at all.
    const auto lightFactor = [&](double strength) { return color ? 1 : clampToRange(0, strength, 1); };
    stateSet.setAttributeAndModes(
        color ? makeLitMaterial(*color, reflectance) : makeColorTrackingMaterial(reflectance), protectedOn);

    const osg::ref_ptr model = makeLightModel(camera, lightFactor(reflectance.ambientStrength));
    model->setTwoSided(twoSided);
    // Adds the highlight after texturing; otherwise it would be multiplied by the texture and
    // darkened.
    if (appearance.texture)
        model->setColorControl(osg::LightModel::SEPARATE_SPECULAR_COLOR);
    stateSet.setAttributeAndModes(model, protectedOn);

    for (const auto& light : makeCameraLights(camera, lightFactor(reflectance.diffuseStrength),
                                              lightFactor(reflectance.specularStrength)))
        stateSet.setAttributeAndModes(light, protectedOn);
    stateSet.setMode(GL_LIGHTING, protectedOn);
    stateSet.setMode(GL_NORMALIZE, protectedOn);
}

void setTexture(osg::StateSet& stateSet, const Appearance& appearance, bool lightingOn) {
    stateSet.setTextureMode(0, appearance.texture->getTextureTarget(), protectedOn);
    stateSet.setTextureAttribute(0, appearance.texture, osg::StateAttribute::ON);
    stateSet.setTextureAttribute(0, appearance.textureScaling, protectedOn);
    // This follows the state's lighting and not appearance.lit. A textured primitive without
    // normals is thus modulated as well, and the white material from setUnlit, a factor of 1,
    // keeps its texture unchanged.
    const auto mode = lightingOn ? osg::TexEnv::MODULATE : osg::TexEnv::REPLACE;
    stateSet.setTextureAttribute(0, new osg::TexEnv(mode), protectedOn);
}

void setFaceCulling(osg::StateSet& stateSet, FaceCulling culling) {
    if (culling == FaceCulling::None)
        return stateSet.setMode(GL_CULL_FACE, protectedOff);
    const auto side = culling == FaceCulling::Front ? osg::CullFace::FRONT : osg::CullFace::BACK;
    stateSet.setAttributeAndModes(new osg::CullFace(side), protectedOn);
}

void setPolygonOffset(osg::StateSet& stateSet, const FacePrimitive* faces) {
    // Null stands for a primitive that is not a FacePrimitive; switching the offset off keeps it
    // from inheriting one.
    if (!faces)
        return stateSet.setAttributeAndModes(new osg::PolygonOffset, protectedOff);
    const double units = scalePolygonOffset(faces->getFaceOffsetBias(), FacePrimitive::defaultFaceOffsetBias);
    stateSet.setAttributeAndModes(new osg::PolygonOffset(faces->getFaceOffsetFactor(), units), protectedOn);
}

bool hasTextureFlag(const ombix::COSInterfacePtr& object) {
    const auto* texture = ombix::getPart<graphics::primitive::world::Texture>(object);
    return texture && texture->isTranslucent();
}

// TrueColorAlpha counts as transparent without a look at the alpha values, so opaque colours of
// that type are blended and binned as transparent too. Colormaps and images go by the flag of
// their Texture, and count as opaque without one.
bool isTransparent(const GeometryPrimitive& primitive) {
    switch (primitive.getColorType()) {
    case ColorType::TrueColorAlpha: return true;
    case ColorType::Colormapped:
    case ColorType::TextureMapped: return hasTextureFlag(primitive.getTexture());
    default: return false;
    }
}

void setBlending(osg::StateSet& stateSet, const GeometryPrimitive& primitive, const UpdateState& state) {
    const bool transparent = isTransparent(primitive);
    setLayerRenderBin(stateSet, primitive.getLayer(), transparent, state.isDepthSortOn());
    stateSet.setAttributeAndModes(new osg::BlendFunc, transparent ? protectedOn : protectedOff);
}

} // namespace

osg::ref_ptr<osg::StateSet> buildStateSet(const GeometryPrimitive& primitive, const Appearance& appearance,
                                          const UpdateState& state) {
    const auto* faces = dynamic_cast<const FacePrimitive*>(&primitive);
    osg::ref_ptr stateSet = new osg::StateSet;

    if (appearance.lit)
        setLit(*stateSet, appearance, primitive.getReflectance(), faces && faces->isTwoSidedLighting(),
               *state.getCamera());
    else
        setUnlit(*stateSet, appearance);
    if (appearance.texture)
        setTexture(*stateSet, appearance, state.isLightingOn());
    stateSet->setAttributeAndModes(new osg::ShadeModel(appearance.shadeModel), protectedOn);
    // With clipping on nothing is set here, so that planes from the state above still apply.
    if (!primitive.isClipping())
        disableClipping(*stateSet);
    setFaceCulling(*stateSet, faces ? faces->getBackFaceCulling() : FaceCulling::None);
    setPolygonOffset(*stateSet, faces);
    setBlending(*stateSet, primitive, state);
    return stateSet;
}

} // namespace kz::openscenegraph
