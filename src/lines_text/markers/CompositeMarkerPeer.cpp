#include "lines_text/markers/CompositeMarkerPeer.h"

#include "arrays/ScreenSpace.h"
#include "arrays/SharedArrays.h"
#include "graphics/Groups.h"
#include "kzcore/SceneClient.h"
#include "lines_text/ScreenCoords.h"
#include "peers/PropertyErrors.h"

namespace kz::openscenegraph {
namespace {

std::span<const osg::Vec3f> readAnchors(const vyArray* anchors) {
    if (anchors && (!vy::hasRows(anchors, 3) || vyGetN(anchors) == 0))
        return {};
    return readProperty("Anchor", [&] { return columnsOf<osg::Vec3f>(anchors); });
}

GroupPeer repeatAt(std::span<const osg::Vec3f> anchors, double pixelsPerPoint) {
    if (anchors.empty())
        return {};
    if (anchors.size() == 1) {
        const osg::ref_ptr screen = ScreenCoords::inPoints(anchors.front(), pixelsPerPoint);
        return {screen, screen};
    }
    const osg::ref_ptr top = new osg::Group;
    const osg::ref_ptr attach = new osg::Group;
    for (const osg::Vec3f& anchor : anchors) {
        const osg::ref_ptr screen = ScreenCoords::inPoints(anchor, pixelsPerPoint);
        screen->addChild(attach);
        top->addChild(screen);
    }
    return {top, attach};
}

} // namespace

GroupPeer createCompositeMarkerPeer(graphics::primitive::world::CompositeMarker& marker,
                                    const PeerRequest& request) {
    GroupPeer peer;
    if (marker.getVisible())
        peer = repeatAt(readAnchors(marker.getAnchor().getPtr()),
                        computePixelsPerPoint(request.state, request.client.getScreenResolution()));
    else
        peer.top = peer.attach = new osg::Group;

    if (peer.top && marker.getDescription())
        peer.top->addDescription(marker.getDescription());
    return peer;
}

} // namespace kz::openscenegraph
