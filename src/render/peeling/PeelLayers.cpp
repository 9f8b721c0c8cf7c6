/*
 * Sets up the cameras and textures for depth peeling. Layer 0 takes the opaque parts on top of a
 * copy of the frame; each later layer takes the nearest transparent surface that lies behind the
 * layer before it and is not hidden by the opaque one. The composite camera then lays the results
 * over the frame. Layers must be drawn in ascending order, since each reads depths written
 * earlier, and the projection must be set after the opaque layer is drawn and before the others.
 */
#include "render/peeling/PeelLayers.h"

#include "render/peeling/LayerQuads.h"
#include "scene/DepthPeelingControls.h"
#include "scene/Layers.h"

#include <osg/AlphaFunc>
#include <osg/ColorMask>
#include <osg/Depth>
#include <osg/TexGenNode>
#include <osgUtil/CullVisitor>

#include <algorithm>
#include <span>

namespace kz::openscenegraph {
namespace {

// OVERRIDE makes a layer's setting win over those of the scene below it, unless they are
// PROTECTED.
constexpr auto forcedOn = osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE;
constexpr auto forcedOff = osg::StateAttribute::OFF | osg::StateAttribute::OVERRIDE;

/// A fragment with no more alpha than this takes no place in a layer.
constexpr float negligibleAlpha = 0.01f;

/// The opaque layer culls the transparent drawables for the sake of the depth range, with their writes
/// masked. A bin that holds nothing else need not be drawn.
class SkipMaskedBin final : public osg::NodeCallback {
public:
    void operator()(osg::Node* node, osg::NodeVisitor* visitor) override {
        // The bins are filled by this traversal, so they can be judged only after it.
        traverse(node, visitor);
        for (const auto& [number, bin] :
             visitor->asCullVisitor()->getCurrentRenderStage()->getRenderBinList())
            if (number == RenderBin::DepthSorted && bin->getRenderBinList().empty() &&
                std::ranges::all_of(bin->getStateGraphList(), isMasked))
                bin->setDrawCallback(new DrawNothing);
    }

private:
    struct DrawNothing final : osgUtil::RenderBin::DrawCallback {
        // Leaves the previous leaf untouched, so the next bin works out its state changes from the
        // leaf that was really drawn last.
        void drawImplementation(osgUtil::RenderBin*, osg::RenderInfo&, osgUtil::RenderLeaf*&) override {}
    };

    // Climbs from the leaf's state towards the root, so the innermost colour mask decides, and its
    // red channel answers for the whole mask. Without a mask the leaf counts as visible.
    static bool isMasked(const osgUtil::StateGraph* state) {
        for (; state && state->getStateSet(); state = state->_parent)
            if (const auto* mask = dynamic_cast<const osg::ColorMask*>(
                    state->getStateSet()->getAttribute(osg::StateAttribute::COLORMASK)))
                return !mask->getRedMask();
        return false;
    }
};

osg::ref_ptr<osg::Texture2D> createTexture(const PeelLayers::Shape& shape, GLint format) {
    const osg::ref_ptr texture = new osg::Texture2D;
    texture->setTextureSize(shape.width, shape.height);
    texture->setInternalFormat(format);
    // Depths must not be averaged: a value between two surfaces would belong to neither.
    texture->setFilter(osg::Texture::MIN_FILTER, osg::Texture::NEAREST);
    texture->setFilter(osg::Texture::MAG_FILTER, osg::Texture::NEAREST);
    texture->setWrap(osg::Texture::WRAP_S, osg::Texture::CLAMP_TO_BORDER);
    texture->setWrap(osg::Texture::WRAP_T, osg::Texture::CLAMP_TO_BORDER);
    return texture;
}

osg::ref_ptr<osg::Camera> createLayerCamera(osg::Texture2D& colors, osg::Texture2D& depths, bool opaque) {
    const osg::ref_ptr camera = new osg::Camera;
    camera->setRenderTargetImplementation(osg::Camera::FRAME_BUFFER_OBJECT);
    camera->attach(osg::Camera::COLOR_BUFFER, &colors);
    camera->attach(osg::Camera::DEPTH_BUFFER, &depths);
    camera->setViewport(0, 0, colors.getTextureWidth(), colors.getTextureHeight());
    camera->setClearMask(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Zero alpha lets pixels that a transparent layer leaves empty vanish when the layer is
    // blended over the frame.
    camera->setClearColor({0, 0, 0, 0});

    osg::StateSet& stateSet = *camera->getOrCreateStateSet();
    // A layer keeps a single fragment's colour and alpha for each pixel; blending waits for the
    // composite.
    stateSet.setMode(GL_BLEND, forcedOff);
    // The opaque layer leaves the parts of a model their own depth tests, as one pass would.
    stateSet.setAttributeAndModes(new osg::Depth(osg::Depth::LEQUAL),
                                  opaque ? osg::StateAttribute::ON : forcedOn);
    return camera;
}

osg::ref_ptr<osg::Camera> createCompositeCamera() {
    const osg::ref_ptr camera = new osg::Camera;
    camera->setInheritanceMask(osg::Camera::READ_BUFFER | osg::Camera::DRAW_BUFFER);
    camera->setReferenceFrame(osg::Camera::ABSOLUTE_RF);
    camera->setComputeNearFarMode(osg::Camera::DO_NOT_COMPUTE_NEAR_FAR);
    // The colours stay, because the frame already holds what was drawn before the middle layer.
    camera->setClearMask(GL_DEPTH_BUFFER_BIT);
    // The quads blend without a depth test, so they must be drawn in the order they were added,
    // not sorted by state.
    camera->getOrCreateStateSet()->setRenderBinDetails(RenderBin::Default, "TraversalOrderBin");
    return camera;
}

/// In a square grid that has a pair of tiles for each layer, filled row by row from the top.
QuadPlace placeTile(int tile, int numLayers) {
    // An even number of columns keeps a layer's two tiles side by side. For 3 layers the root
    // gives 2 columns, whose 4 tiles are too few for 6, so it becomes 4 columns. One such step is
    // enough for any count.
    int columns = 2 * static_cast<int>(std::sqrt(numLayers));
    if (columns * columns < 2 * numLayers)
        columns += 2;
    const float span = 1 / static_cast<float>(columns);
    const auto [row, column] = std::div(tile, columns);
    // Rows count from the top but y grows upwards. With 4 columns, tile 5 is in row 1, column 1,
    // and its corner is (0.25, 0.5).
    return {osg::Vec2f(static_cast<float>(column), static_cast<float>(columns - 1 - row)) * span, span};
}

} // namespace

PeelLayers::PeelLayers(Shape shape)
    : shape_(shape),
      showAllLayers_(DepthPeelingControls::instance().getShowAllLayers()),
      layerOffset_(DepthPeelingControls::instance().getLayerOffset()),
      compositeCamera_(createCompositeCamera()) {
    while (std::ssize(layers_) < shape.numLayers)
        addLayer();
    // The opaque layer goes first, then the transparent ones from the farthest to the nearest: 0,
    // 3, 2, 1 for four layers. There must be at least one layer.
    addToComposite(0);
    for (int layer = shape.numLayers - 1; layer > 0; --layer)
        addToComposite(layer);
}

void PeelLayers::setProjection(const osg::Matrixd& projection) {
    // The transparent layers need the very projection the opaque one was drawn with, or the depths
    // copied from it would not match theirs.
    for (const Layer& layer : std::span(layers_).subspan(1))
        layer.camera->setProjectionMatrix(projection);
    // The peel nodes share this matrix, so one update reaches them all.
    depthTextureMatrix_->setMatrix(makeDepthTextureMatrix(projection, layerOffset_));
}

void PeelLayers::addLayer() {
    Layer layer;
    layer.colors = createTexture(shape_, GL_RGBA);
    layer.depths = chooseDepthTexture();
    layer.camera = createLayerCamera(*layer.colors, *layer.depths, layers_.empty());

    if (layers_.empty()) {
        // The depth range is fitted while this layer is culled; the later ones take over the
        // result through setProjection.
        layer.camera->setComputeNearFarMode(osg::Camera::COMPUTE_NEAR_FAR_USING_BOUNDING_VOLUMES);
        layer.camera->setCullCallback(new SkipMaskedBin);
        layer.camera->addChild(createFrameCopyNode(*frameCopy_));
        layer.contentParent = layer.camera;
    } else {
        layer.camera->setComputeNearFarMode(osg::Camera::DO_NOT_COMPUTE_NEAR_FAR);
        // Layer 1 has no transparent layer before it to peel against, so a plain group will do.
        layer.contentParent =
            layers_.size() == 1 ? osg::ref_ptr(new osg::Group) : createPeelNode(*layers_.back().depths);
        // This test does the peeling: a fragment whose alpha the peel node has wiped out is
        // discarded, and so writes neither colour nor depth.
        layer.contentParent->getOrCreateStateSet()->setAttributeAndModes(
            new osg::AlphaFunc(osg::AlphaFunc::GREATER, negligibleAlpha), forcedOn);
        // Starting from the opaque depths hides transparent surfaces behind opaque ones. The quad
        // hangs beside the content, not below it, since its fragments have zero alpha and would
        // fail the alpha test.
        layer.camera->addChild(createDepthCopyQuad(*layers_.front().depths));
        layer.camera->addChild(layer.contentParent);
    }
    layers_.push_back(std::move(layer));
}

osg::ref_ptr<osg::Texture2D> PeelLayers::chooseDepthTexture() const {
    // A transparent layer's depths are read only by the next one, so two textures can take turns.
    const std::size_t index = layers_.size();
    // Layer 3 writes to the texture of layer 1 while it reads that of layer 2. Layer 2 may not
    // take that of layer 0, which every transparent layer copies. When all layers are shown, the
    // composite still reads each one's depths at the end, so none is reused.
    if (index > 2 && !showAllLayers_)
        return layers_[index - 2].depths;

    const osg::ref_ptr<osg::Texture2D> depths = createTexture(shape_, GL_DEPTH_COMPONENT24);
    depths->setSourceFormat(GL_DEPTH_COMPONENT);
    depths->setSourceType(GL_FLOAT);
    // The comparison gives 1 where the fragment is farther than the stored depth and 0 elsewhere:
    // against 0.4, a depth of 0.6 passes and 0.4 itself does not. INTENSITY carries the result
    // into alpha too. The opaque depths are sampled as plain values and go without.
    if (index > 0) {
        depths->setShadowComparison(true);
        depths->setShadowCompareFunc(osg::Texture::GREATER);
        depths->setShadowTextureMode(osg::Texture::INTENSITY);
    }
    return depths;
}

/// Below this node a fragment loses its alpha unless it lies behind the previous layer. Texturing does that
/// without a shader, so lighting and the objects' own textures keep working.
osg::ref_ptr<osg::Group> PeelLayers::createPeelNode(osg::Texture2D& previousDepths) const {
    constexpr int unit = DepthPeelingControls::getTextureUnit();
    const osg::ref_ptr node = new osg::TexGenNode;
    node->setReferenceFrame(osg::TexGenNode::ABSOLUTE_RF);
    node->setTextureUnit(unit);
    // With the default planes and an absolute frame, the generated coordinates are the eye
    // coordinates themselves, which the shared texture matrix then turns into a place and depth in
    // the previous layer.
    node->getTexGen()->setMode(osg::TexGen::EYE_LINEAR);

    osg::StateSet& stateSet = *node->getOrCreateStateSet();
    stateSet.setTextureAttributeAndModes(unit, &previousDepths);
    stateSet.setTextureAttribute(unit, depthTextureMatrix_);
    // The node only positions the planes; generation has to be switched on for each coordinate.
    for (const GLenum mode : {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q})
        stateSet.setTextureMode(unit, mode, osg::StateAttribute::ON);
    return node;
}

void PeelLayers::addToComposite(int index) {
    const Layer& layer = layers_[index];
    // When all layers are shown, each has its depths in the even tile and its colours in the odd
    // one next to it: 4 and 5 for layer 2. Otherwise the layers cover the viewport one over the
    // other.
    const QuadPlace place = showAllLayers_ ? placeTile(2 * index + 1, shape_.numLayers) : QuadPlace();
    compositeCamera_->addChild(index == 0 ? createOpaqueQuad(place, *layer.colors)
                                          : createColorQuad(place, *layer.colors));
    if (showAllLayers_)
        compositeCamera_->addChild(
            createShowDepthQuad(placeTile(2 * index, shape_.numLayers), *layer.depths));
}

} // namespace kz::openscenegraph
