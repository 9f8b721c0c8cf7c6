/*
 * Builds the geode of a primitive in a fixed order: the vertices give the layout, the appearance
 * adds colours and normals that fit it, then the chunks are cut and each becomes a geometry under
 * one shared state set. The subclass joins in through setupStateSet, which may also supply the
 * cull callback.
 */
#include "peers/GeometryPeerCreator.h"

#include "arrays/GeometryChunking.h"
#include "graphics/UpdateState.h"
#include "peers/GeometryStateSet.h"
#include "peers/PeerState.h"
#include "peers/Tessellation.h"
#include "scene/Layers.h"
#include "vy/Typed.h"

#include <osg/Geometry>

namespace kz::openscenegraph {
namespace {

// The size test stands before back(), so an empty array is never asked for its last value. A
// single colour of 255, 0, 0, 0 hides the primitive; an alpha of 1 does not.
bool isFullyTransparent(const graphics::primitive::world::GeometryPrimitive& primitive) {
    const auto rgba = vy::elements<std::uint8_t>(primitive.getColorData().getPtr());
    return primitive.getColorBinding() == ColorBinding::Object &&
           primitive.getColorType() == ColorType::TrueColorAlpha &&
           rgba.size() == osg::Vec4ub::num_components && rgba.back() == 0;
}

} // namespace

osg::ref_ptr<osg::Geode> GeometryPeerCreator::createNode() {
    osg::ref_ptr geode = new osg::Geode;
    addNodeDescription(*geode, primitive_);
    if (primitive_.getVertexData().isEmpty())
        return geode;

    const bool renderable = isRenderable();
    const PickableParts parts = checkPickableParts(primitive_.getCOSReference(), request_.state);
    const bool pickable = isPickable(parts, renderable, request_.state);
    if (renderable || pickable)
        addGeometries(*geode, renderable);
    makeNodeMask(*geode, pickable, renderable, primitive_.getLayer());
    // Comes after addGeometries, because setupStateSet provides the callback there; without
    // geometries it is still null.
    attachCullCallback(*geode);
    return geode;
}

void GeometryPeerCreator::attachCullCallback(osg::Node& node) const {
    node.addCullCallback(cullCallback_);
}

bool GeometryPeerCreator::isRenderable() const {
    return primitive_.getVisible() && request_.state.isVisibleInState() && isStyleVisible() &&
           primitive_.getColorBinding() != ColorBinding::None && !isFullyTransparent(primitive_);
}

void GeometryPeerCreator::addGeometries(osg::Geode& geode, bool renderable) {
    GeometryChunking chunking;
    const VertexLayout layout = setupVertices(primitive_, kind_, chunking);
    // A primitive that can be picked but not seen gets the default Appearance. Its colours and
    // normals are not read, so bad ones raise no error.
    const Appearance appearance =
        renderable ? setupAppearance(primitive_, layout, request_.state, chunking) : Appearance();
    chunking.buildChunks();

    const osg::ref_ptr stateSet = buildStateSet(primitive_, appearance, request_.state);
    setupStateSet(*stateSet);

    for (unsigned index = 0; index < chunking.getNumChunks(); ++index) {
        const osg::ref_ptr geometry = new osg::Geometry;
        attachNodeUserData(*geometry, request_.sceneNodeId);
        chunking.applyChunk(*geometry, index);
        // OpenGL fills only convex polygons reliably, so others need splitting. The chunk must
        // already be applied, as its vertices are what is split.
        if (kind_.arrayMode == GL_POLYGON)
            tessellate(*geometry);
        geometry->setStateSet(stateSet);
        geometry->setUseDisplayList(false);
        geometry->setUseVertexBufferObjects(true);
        geode.addDrawable(geometry);
    }
}

} // namespace kz::openscenegraph
