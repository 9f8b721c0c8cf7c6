/*
 * Pairs each kind of geometry with its own state and cull callback and builds its geode. A create
 * function makes a creator for the one call, and createNode calls back into setupStateSet, which
 * has to set the cull callback there because it is attached right afterwards. Quadrilaterals and
 * triangle strips also get draw callbacks once their geode is complete.
 */
#include "peers/GeometryPeers.h"

#include "arrays/ClippingDrawCallback.h"
#include "arrays/GeometryCullCallback.h"
#include "peers/GeometryPeerCreator.h"
#include "peers/PeerState.h"
#include "scene/VisitorRecords.h"

#include <osg/Point>
#include <osgUtil/CullVisitor>

namespace kz::openscenegraph {
namespace {

namespace world = graphics::primitive::world;

// Marks the geode after its traversal, and only if the visitor carries a GLVersionInfo record.
// asGeode gives null for other nodes, so this callback belongs on a geode.
class SoftwareClippingCullCallback final : public OsgGeometryCullCallback {
    void postTraverse(osg::Node& node, osgUtil::CullVisitor& visitor) override {
        if (findUserData<GLVersionInfo>(visitor))
            markForSoftwareClipping(*node.asGeode(), visitor);
    }
};

using OsgPointCullCallback = OsgGeometryCullCallback;
using OsgPolygonCullCallback = OsgGeometryCullCallback;
using OsgQuadrilateralCullCallback = SoftwareClippingCullCallback;
using OsgTriangleStripCullCallback = SoftwareClippingCullCallback;

class OsgPointPeerCreator final : public OsgGeometryPeerCreator<world::Point> {
public:
    using OsgGeometryPeerCreator::OsgGeometryPeerCreator;

private:
    void setupStateSet(osg::StateSet& stateSet) override {
        // OpenGL rejects a point size of 0 or less, so 1 is the floor: 0.25 becomes 1, and 3 stays
        // 3.
        stateSet.setAttributeAndModes(new osg::Point(std::max(1.0f, getPrimitive().getPointSize())));
        applyPointShading(stateSet);
        setCullCallback(new OsgPointCullCallback);
    }
};

/// Faces have no state of their own kind; they differ only in how they are culled.
template <class T, class CullCallback>
class OsgFacePeerCreator final : public OsgGeometryPeerCreator<T> {
public:
    using OsgGeometryPeerCreator<T>::OsgGeometryPeerCreator;

private:
    // The base class depends on T, so setCullCallback is found only through this.
    void setupStateSet(osg::StateSet&) override { this->setCullCallback(new CullCallback); }
};

using OsgPolygonPeerCreator = OsgFacePeerCreator<world::Polygon, OsgPolygonCullCallback>;
using OsgQuadrilateralPeerCreator = OsgFacePeerCreator<world::Quadrilateral, OsgQuadrilateralCullCallback>;
using OsgTriangleStripPeerCreator = OsgFacePeerCreator<world::TriangleStrip, OsgTriangleStripCullCallback>;

// Needs the finished geode with its geometries in place. The callers are the two kinds culled with
// SoftwareClippingCullCallback, so a change to one side concerns the other.
LeafPeer clippedInSoftware(const osg::ref_ptr<osg::Geode>& geode) {
    installClippingDrawCallbacks(*geode);
    return geode;
}

} // namespace

LeafPeer createPointPeer(world::Point& points, const PeerRequest& request) {
    return OsgPointPeerCreator(points, request).createNode();
}

LeafPeer createPolygonPeer(world::Polygon& polygon, const PeerRequest& request) {
    return OsgPolygonPeerCreator(polygon, request).createNode();
}

LeafPeer createQuadrilateralPeer(world::Quadrilateral& faces, const PeerRequest& request) {
    return clippedInSoftware(OsgQuadrilateralPeerCreator(faces, request).createNode());
}

LeafPeer createTriangleStripPeer(world::TriangleStrip& faces, const PeerRequest& request) {
    return clippedInSoftware(OsgTriangleStripPeerCreator(faces, request).createNode());
}

} // namespace kz::openscenegraph
