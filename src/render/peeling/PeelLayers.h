#pragma once

#include "render/peeling/LayerQuads.h"

#include <osg/Camera>
#include <osg/TexMat>
#include <osg/Texture2D>

#include <vector>

namespace kz::openscenegraph {

/// The cameras and textures of a peel, for one size and one number of layers. Layer 0 takes what is opaque,
/// drawn over a copy of the frame; layer 1 the nearest transparent surface in front of that, and each further
/// layer the next one behind.
class PeelLayers {
public:
    struct Shape {
        int width;
        int height;
        int numLayers;

        friend bool operator==(const Shape&, const Shape&) = default;
    };

    struct Layer {
        osg::ref_ptr<osg::Camera> camera;
        osg::ref_ptr<osg::Group> contentParent; ///< where the scene hangs while the layer is drawn
        osg::ref_ptr<osg::Texture2D> colors;
        osg::ref_ptr<osg::Texture2D> depths;
    };

    /// Reads the layer offset and the show-all-layers switch from the depth-peeling controls.
    explicit PeelLayers(Shape shape);

    const Shape& getShape() const { return shape_; }
    const std::vector<Layer>& getLayers() const { return layers_; }
    /// Puts the layers on the frame: the opaque one, then the others from the farthest to the nearest.
    osg::Camera& getCompositeCamera() const { return *compositeCamera_; }

    /// For the opaque layer: the part of the frame that it starts from, in a framebuffer object or, for 0, in
    /// the context's own.
    void setFrame(GLuint framebuffer, const osg::Viewport& area) { frameCopy_->setSource(framebuffer, area); }
    /// For the transparent layers: the projection that the opaque one was drawn with.
    void setProjection(const osg::Matrixd& projection);

private:
    void addLayer();
    osg::ref_ptr<osg::Texture2D> chooseDepthTexture() const;
    osg::ref_ptr<osg::Group> createPeelNode(osg::Texture2D& previousDepths) const;
    void addToComposite(int layer);

    Shape shape_;
    bool showAllLayers_;
    int layerOffset_;
    std::vector<Layer> layers_;
    osg::ref_ptr<FrameCopy> frameCopy_ = new FrameCopy;
    osg::ref_ptr<osg::TexMat> depthTextureMatrix_ = new osg::TexMat;
    osg::ref_ptr<osg::Camera> compositeCamera_;
};

} // namespace kz::openscenegraph
