#pragma once

#include <osg/Drawable>
#include <osg/Node>
#include <osg/Texture2D>
#include <osg/Viewport>

/// The quads through which the depth peeler fills and reads the textures of its layers, and the copy with
/// which the opaque layer starts. They ignore all matrices.
namespace kz::openscenegraph {

/// A square part of the viewport, which runs from 0 to 1 each way.
struct QuadPlace {
    osg::Vec2f corner;
    float span = 1;
};

/// Fills the depth buffer from a depth texture, before anything else of its camera is drawn.
osg::ref_ptr<osg::Node> createDepthCopyQuad(osg::Texture2D& depths);

/// Fills the colours of the camera that draws it from a part of another framebuffer, before anything else of
/// that camera is drawn. What the camera draws then meets what one pass would draw over: a channel that a
/// part masks keeps the frame's, and a part that writes no depth still shows.
class FrameCopy final : public osg::Drawable::DrawCallback {
public:
    /// What the next draw copies: the area of a framebuffer object, or of the context's own for 0.
    void setSource(GLuint framebuffer, const osg::Viewport& area);
    void drawImplementation(osg::RenderInfo& renderInfo, const osg::Drawable* drawable) const override;

private:
    GLuint framebuffer_ = 0;
    GLint x_ = 0, y_ = 0, width_ = 0, height_ = 0;
};

/// Draws with the copy. It has no place in space, and so counts for no depth range.
osg::ref_ptr<osg::Node> createFrameCopyNode(FrameCopy& copy);

/// Puts the opaque layer on the frame whole, alpha and all, since it began as a copy of it.
osg::ref_ptr<osg::Node> createOpaqueQuad(QuadPlace place, osg::Texture2D& colors);

/// Blends a transparent layer over the frame.
osg::ref_ptr<osg::Node> createColorQuad(QuadPlace place, osg::Texture2D& colors);

/// Shows depths as greys, the nearest black.
osg::ref_ptr<osg::Node> createShowDepthQuad(QuadPlace place, osg::Texture2D& depths);

} // namespace kz::openscenegraph
