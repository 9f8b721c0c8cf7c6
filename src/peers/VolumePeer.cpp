#include "peers/VolumePeer.h"

#include "graphics/UpdateState.h"
#include "objects/Volume.h"
#include "peers/ClipNodePeer.h"
#include "peers/Lighting.h"
#include "peers/PlacedAttribute.h"
#include "peers/PropertyErrors.h"
#include "peers/StateCullCallback.h"
#include "peers/VolumeImage.h"
#include "scene/Layers.h"
#include "vy/Typed.h"

#include <osg/AlphaFunc>
#include <osg/Billboard>
#include <osg/BlendFunc>
#include <osg/ClipNode>
#include <osg/Geometry>
#include <osg/TexEnv>
#include <osg/TexGenNode>
#include <osg/Texture3D>

namespace kz::openscenegraph {
namespace {

using graphics::primitive::world::osg::Volume;

constexpr int numSlices = 200;
constexpr float sliceOpacity = 0.9f;
constexpr float leastVisibleAlpha = 0.02f;

osg::BoundingBox readLimits(const Volume& volume) {
    osg::BoundingBox box(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f);
    const vyArray* limits[] = {volume.getXLim(), volume.getYLim(), volume.getZLim()};
    for (int axis = 0; axis < 3; ++axis) {
        const std::span<const double> ends = vy::elements<double>(limits[axis]);
        if (ends.size() != 2)
            continue;
        const auto low = static_cast<float>(ends[0]), high = static_cast<float>(ends[1]);
        if (high > low && std::isfinite(high - low)) {
            box._min[axis] = low;
            box._max[axis] = high;
        }
    }
    return box;
}

osg::ref_ptr<osg::Geometry> makeWhiteGeometry(GLenum mode, osg::Vec3Array* vertices, float alpha) {
    osg::ref_ptr geometry = new osg::Geometry;
    geometry->setVertexArray(vertices);
    const osg::Vec4 color(1, 1, 1, alpha);
    geometry->setColorArray(new osg::Vec4Array(1, &color), osg::Array::BIND_OVERALL);
    geometry->addPrimitiveSet(new osg::DrawArrays(mode, 0, vertices->size()));
    return geometry;
}

/// The billboard turns its -y axis to the viewer, so the slices come far to near.
osg::ref_ptr<osg::Billboard> makeSlices(const osg::BoundingBox& box) {
    const osg::Vec3 extent = box._max - box._min;
    const float side = std::max({extent.x(), extent.y(), extent.z()}), h = side / 2;
    const osg::ref_ptr vertices = new osg::Vec3Array;
    for (int slice = 0; slice < numSlices; ++slice) {
        const float y = h - slice * (side / (numSlices - 1));
        vertices->asVector().insert(vertices->end(), {{-h, y, h}, {-h, y, -h}, {h, y, -h}, {h, y, h}});
    }
    const osg::ref_ptr<osg::Geometry> slices = makeWhiteGeometry(GL_QUADS, vertices, sliceOpacity);
    const osg::Vec3 towardsViewer(0, -1, 0);
    slices->setNormalArray(new osg::Vec3Array(1, &towardsViewer), osg::Array::BIND_OVERALL);

    osg::ref_ptr billboard = new osg::Billboard;
    billboard->setMode(osg::Billboard::POINT_ROT_WORLD);
    billboard->addDrawable(slices, box.center());
    return billboard;
}

/// They keep the whole box between the near and far planes, however the slices turn.
osg::ref_ptr<osg::Geode> makeCorners(const osg::BoundingBox& box) {
    const osg::ref_ptr vertices = new osg::Vec3Array;
    for (unsigned corner = 0; corner < 8; ++corner)
        vertices->push_back(box.corner(corner));
    const osg::ref_ptr<osg::Geometry> corners = makeWhiteGeometry(GL_POINTS, vertices, 1);
    corners->setDrawCallback(new osg::Drawable::DrawCallback); // draws nothing: they would show as specks
    osg::ref_ptr geode = new osg::Geode;
    geode->addDrawable(corners);
    return geode;
}

/// Maps the box onto the share of the image that holds data.
void fitTexture(osg::TexGen& texGen, const osg::BoundingBox& box, const vyArray* data,
                const osg::Image& image) {
    const int imageSize[] = {image.s(), image.t(), image.r()};
    texGen.setMode(osg::TexGen::EYE_LINEAR);
    for (const osg::TexGen::Coord axis : {osg::TexGen::S, osg::TexGen::T, osg::TexGen::R}) {
        const double share = static_cast<double>(vyGetDimensions(data)[axis]) / imageSize[axis];
        osg::Vec4d plane;
        plane[axis] = share / (box._max[axis] - box._min[axis]);
        plane.w() = -plane[axis] * box._min[axis];
        texGen.setPlane(axis, osg::Plane(plane));
    }
}

/// Lets each of several volumes under one camera have texture planes of its own.
class TexGenCullCallback : public StateCullCallback {
public:
    void cull(osg::Node& node, osgUtil::CullVisitor& visitor) override {
        const osg::TexGen& texGen = *static_cast<osg::TexGenNode&>(node).getTexGen();
        const osg::ref_ptr planes = new osg::StateSet;
        planes->setTextureAttribute(0, new Placed<osg::TexGen>(texGen, *visitor.getModelViewMatrix()));
        traverseUnder(planes, node, visitor);
    }
};

osg::ref_ptr<osg::Texture3D> makeTexture(osg::Image& image) {
    osg::ref_ptr texture = new osg::Texture3D(&image);
    texture->setFilter(osg::Texture::MIN_FILTER, osg::Texture::LINEAR);
    texture->setFilter(osg::Texture::MAG_FILTER, osg::Texture::LINEAR);
    for (const auto axis : {osg::Texture::WRAP_S, osg::Texture::WRAP_T, osg::Texture::WRAP_R})
        texture->setWrap(axis, osg::Texture::CLAMP);
    texture->setInternalFormat(GL_RGBA);
    texture->setTextureSize(image.s(), image.t(), image.r());
    return texture;
}

void fillStateSet(osg::StateSet& stateSet, osg::Image& image) {
    stateSet.setAttributeAndModes(new osg::BlendFunc);
    stateSet.setAttribute(new osg::AlphaFunc(osg::AlphaFunc::GREATER, leastVisibleAlpha));
    setLayerRenderBin(stateSet, Layer::Middle, true, true);
    stateSet.setAttributeAndModes(makeUnlitMaterial({1, 1, 1, 1}));

    stateSet.setTextureAttributeAndModes(0, makeTexture(image));
    for (const GLenum coordinate : {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R})
        stateSet.setTextureMode(0, coordinate, osg::StateAttribute::ON);
    stateSet.setTextureAttributeAndModes(0, new osg::TexEnv(osg::TexEnv::MODULATE));
}

} // namespace

LeafPeer createVolumePeer(Volume& volume, const PeerRequest& request) {
    readProperty("Data", [&] { checkVolumeData(volume.getData()); });
    const osg::BoundingBox box = readLimits(volume);
    const osg::ref_ptr<osg::Image> image = makeVolumeImage(volume.getData(), volume.getTransferFunction());

    const osg::ref_ptr<osg::ClipNode> clipNode = makeClipNode();
    clipNode->createClipBox(box);
    clipNode->addChild(makeSlices(box));
    clipNode->addChild(makeCorners(box));

    const osg::ref_ptr texGenNode = new osg::TexGenNode;
    fitTexture(*texGenNode->getTexGen(), box, volume.getData(), *image);
    texGenNode->setCullCallback(new TexGenCullCallback);
    fillStateSet(*texGenNode->getOrCreateStateSet(), *image);
    texGenNode->addChild(clipNode);

    const osg::ref_ptr top = new osg::Group;
    top->addChild(texGenNode);
    const bool drawn = request.state.isVisibleInState();
    makeNodeMask(*top, drawn && request.state.isHitTestOn(), drawn, Layer::Middle);
    return top;
}

} // namespace kz::openscenegraph
