#include "peers/GeometryPeers.h"

#include "arrays/ClippingDrawCallback.h"
#include "arrays/GeometryCullCallback.h"
#include "peers/GeometryPeerCreator.h"
#include "scene/VisitorRecords.h"

#include <osg/Point>
#include <osgUtil/CullVisitor>

namespace kz::openscenegraph {
namespace {

namespace world = graphics::primitive::world;

class OsgPointPeerCreator final : public OsgGeometryPeerCreator<world::Point> {
public:
    using OsgGeometryPeerCreator::OsgGeometryPeerCreator;

private:
    void setupStateSet(osg::StateSet& stateSet) override {
        stateSet.setAttributeAndModes(new osg::Point(std::max(1.0f, getPrimitive().getPointSize())));
        setCullCallback(new OsgGeometryCullCallback);
    }
};

/// Faces have no state of their own kind; they differ only in how they are culled.
template <class T, class CullCallback>
class OsgFacePeerCreator final : public OsgGeometryPeerCreator<T> {
public:
    using OsgGeometryPeerCreator<T>::OsgGeometryPeerCreator;

private:
    void setupStateSet(osg::StateSet&) override { this->setCullCallback(new CullCallback); }
};

class SoftwareClippingCullCallback final : public OsgGeometryCullCallback {
    void postTraverse(osg::Node& node, osgUtil::CullVisitor& visitor) override {
        if (findUserData<GLVersionInfo>(visitor))
            markForSoftwareClipping(*node.asGeode(), visitor);
    }
};

template <class T>
LeafPeer createClippedFacePeer(const T& faces, const PeerRequest& request) {
    const osg::ref_ptr geode =
        OsgFacePeerCreator<T, SoftwareClippingCullCallback>(faces, request).createNode();
    for (unsigned index = 0; index < geode->getNumDrawables(); ++index) {
        osg::Geometry& geometry = *geode->getDrawable(index)->asGeometry();
        geometry.setDrawCallback(new ClippingDrawCallback(geometry));
    }
    return geode;
}

} // namespace

LeafPeer createPointPeer(world::Point& points, const PeerRequest& request) {
    return OsgPointPeerCreator(points, request).createNode();
}

LeafPeer createPolygonPeer(world::Polygon& polygon, const PeerRequest& request) {
    return OsgFacePeerCreator<world::Polygon, OsgGeometryCullCallback>(polygon, request).createNode();
}

LeafPeer createQuadrilateralPeer(world::Quadrilateral& faces, const PeerRequest& request) {
    return createClippedFacePeer(faces, request);
}

LeafPeer createTriangleStripPeer(world::TriangleStrip& faces, const PeerRequest& request) {
    return createClippedFacePeer(faces, request);
}

} // namespace kz::openscenegraph
