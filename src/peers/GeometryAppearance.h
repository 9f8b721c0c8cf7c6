#pragma once

#include "peers/GeometryVertices.h"

#include <osg/ShadeModel>
#include <osg/Texture>

namespace kz::openscenegraph {

/// What a primitive's colours and normals ask of its state set. The default suits one that is never drawn.
struct Appearance {
    std::optional<osg::Vec4f> objectColor;            ///< the material carries it: there is no colour array
    osg::ref_ptr<osg::Texture> texture;               ///< a colormap or an image
    osg::ref_ptr<osg::StateAttribute> textureScaling; ///< goes with the texture
    bool lit = false;                                 ///< it has normals, and its camera a light
    osg::ShadeModel::Mode shadeModel = osg::ShadeModel::FLAT;
};

/// Gives the chunking the primitive's colours or texture coordinates, and its normals if it can be lit.
/// Throws a `PropertyException` for bad data, and `kz::NotImplementedException` for a colormap or texture
/// that is not interpolated. Discrete colours on strips are reported and left out.
Appearance setupAppearance(const graphics::primitive::world::GeometryPrimitive& primitive,
                           const VertexLayout& layout, const UpdateState& state, GeometryChunking& chunking);

} // namespace kz::openscenegraph
