#pragma once

#include "kzcore/painter/Settings.h"

#include <osg/Array>
#include <osg/Matrixd>

namespace osg {
class Light;
class Material;
class Viewport;
} // namespace osg

// The scene graph's values as the painter renderer takes them.

namespace kz::openscenegraph {

/// A view of the array's elements, which must be made of floats or of unsigned bytes.
renderer::ArrayDesc makeArrayDesc(const osg::Array& array);
/// Throws `NotImplementedException` for a binding that the renderer does not have.
renderer::Binding toBindingCode(osg::Array::Binding binding);

gui_objects::Radiance makeRadiance(const osg::Vec4& color);
/// Of the front faces, without emission.
gui_objects::Material makeMaterial(const osg::Material& material);
/// In eye coordinates, without its ambient colour.
std::unique_ptr<gui_objects::Light> makeLight(const osg::Light& light, const osg::Matrixd& modelView);
gui_objects::Rectangle2d makeViewportRectangle(const osg::Viewport& viewport);

} // namespace kz::openscenegraph
