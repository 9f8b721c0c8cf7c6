/*
 * Converts OpenSceneGraph arrays, bindings, colours, materials, lights and viewports into the
 * painter renderer's own value types. The functions keep no state; the material and light
 * conversions share the one for colours, which drops alpha. Numbers are copied, but an array is
 * passed on by pointer.
 */
#include "render/painter/RendererValues.h"

#include "scene/RenderingExceptions.h"

#include <osg/Light>
#include <osg/Material>
#include <osg/Viewport>

namespace kz::openscenegraph {

renderer::ArrayDesc makeArrayDesc(const osg::Array& array) {
    using Kind = renderer::ArrayDesc::Kind;
    // The caller vouches for the element type: whatever is not float is read as bytes.
    const Kind kind = array.getDataType() == GL_FLOAT ? Kind::Float : Kind::UnsignedByte;
    // Points into the array's own storage, so it goes stale once the array is resized or freed.
    return {kind, array.getNumElements(), array.getDataSize(), array.getDataPointer()};
}

renderer::Binding toBindingCode(osg::Array::Binding binding) {
    switch (binding) {
    case osg::Array::BIND_OFF: return renderer::Binding::Off;
    case osg::Array::BIND_OVERALL: return renderer::Binding::Overall;
    case osg::Array::BIND_PER_VERTEX: return renderer::Binding::PerVertex;
    case osg::Array::BIND_PER_PRIMITIVE_SET:
        throw NotImplementedException("osg::Geometry::BIND_PER_PRIMITIVE_SET");
    default: throw NotImplementedException("osg::Geometry::BIND_PER_<unknown>");
    }
}

gui_objects::Radiance makeRadiance(const osg::Vec4& color) {
    return {color.r(), color.g(), color.b()};
}

gui_objects::Material makeMaterial(const osg::Material& material) {
    constexpr auto face = osg::Material::FRONT;
    return {.ambient = makeRadiance(material.getAmbient(face)),
            .diffuse = makeRadiance(material.getDiffuse(face)),
            .specular = makeRadiance(material.getSpecular(face)),
            .shininess = material.getShininess(face)};
}

std::unique_ptr<gui_objects::Light> makeLight(const osg::Light& light, const osg::Matrixd& modelView) {
    const gui_objects::Radiance diffuse = makeRadiance(light.getDiffuse());
    const gui_objects::Radiance specular = makeRadiance(light.getSpecular());
    // OSG puts row vectors on the left. With w = 0 a translation has no effect, so a direction is
    // only turned or scaled.
    const osg::Vec4d position = osg::Vec4d(light.getPosition()) * modelView;
    const gui_objects::Vector3d place{position.x(), position.y(), position.z()};
    // By OpenGL's convention w = 0 marks a light at infinity, whose x, y and z give a direction.
    if (position.w() == 0)
        return std::make_unique<gui_objects::DirectionalLight>(diffuse, specular, place);
    return std::make_unique<gui_objects::PointLight>(diffuse, specular, place);
}

gui_objects::Rectangle2d makeViewportRectangle(const osg::Viewport& viewport) {
    return gui_objects::Rectangle2d::fromSize(viewport.x(), viewport.y(), viewport.width(),
                                              viewport.height());
}

} // namespace kz::openscenegraph
