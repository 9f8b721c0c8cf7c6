#pragma once

#include <osg/Node>
#include <osg/Texture2D>

/// The quads through which the depth peeler reads the textures of its layers. They ignore all matrices.
namespace kz::openscenegraph {

/// A square part of the viewport, which runs from 0 to 1 each way.
struct QuadPlace {
    osg::Vec2f corner;
    float span = 1;
};

/// Fills the depth buffer from a depth texture, before anything else of its camera is drawn.
osg::ref_ptr<osg::Node> createDepthCopyQuad(osg::Texture2D& depths);

/// Covers the frame wherever the opaque layer drew, whatever alpha it left there.
osg::ref_ptr<osg::Node> createOpaqueQuad(QuadPlace place, osg::Texture2D& colors, osg::Texture2D& depths);

/// Blends a transparent layer over the frame.
osg::ref_ptr<osg::Node> createColorQuad(QuadPlace place, osg::Texture2D& colors);

/// Shows depths as greys, the nearest black.
osg::ref_ptr<osg::Node> createShowDepthQuad(QuadPlace place, osg::Texture2D& depths);

} // namespace kz::openscenegraph
