/*
 * Fills the `CreatePeerHelperRegistry` with one helper for each host class that can have a peer.
 * `registerPeerCreators` lists the create functions, and `add` wraps each one and files it under
 * the name that its host class gives for itself.
 */
#include "module/PeerCreators.h"

#include "client/PeerRegistry.h"
#include "graphics/Scene.h"
#include "lines_text/ScissorRectanglePeer.h"
#include "lines_text/lines/LinePeer.h"
#include "lines_text/markers/CompositeMarkerPeer.h"
#include "lines_text/markers/MarkerPeer.h"
#include "lines_text/text/TextPeers.h"
#include "objects/ModelFile.h"
#include "objects/Volume.h"
#include "peers/CameraPeer.h"
#include "peers/ClipNodePeer.h"
#include "peers/GeometryPeers.h"
#include "peers/LightSourcePeer.h"
#include "peers/ModelFilePeer.h"
#include "peers/PixmapPeer.h"
#include "peers/StructuralPeers.h"
#include "peers/VolumePeer.h"

namespace kz::openscenegraph {
namespace {

/// The create function's signature says which host class it serves, and which kind of peer it makes.
template <class HostClass, class Peer>
void add(Peer (*create)(HostClass&, const PeerRequest&), const char* name) {
    CreatePeerHelperRegistry::getInstance().registerHelper(
        HostClass::getClassName(), std::make_unique<CreatePeerHelper<HostClass, Peer>>(create, name));
}

} // namespace

void registerPeerCreators() {
    add(createCameraPeer, "createCameraPeer");
    add(createClipNodePeer, "createClipNodePeer");
    add(createDataSpacePeer, "createDataSpacePeer");
    add(createDrawPixelsPeer, "createDrawPixelsPeer");
    add(createGroupPeer, "createGroupPeer");
    add(createKZTransformPeer, "createKZTransformPeer");
    add(createLightSourcePeer, "createLightSourcePeer");
    // `createLinePeer` is a template, so its host class is spelled out; deduction could not choose
    // one.
    add(createLinePeer<graphics::scene::LineStrip>, "createLinePeer");
    add(createLinePeer<graphics::scene::LineLoop>, "createLinePeer");
    add(createMarkerPeer, "createMarkerPeer");
    add(createModelFilePeer, "createModelFilePeer");
    add(createCompositeMarkerPeer, "createCompositeMarkerPeer");
    add(createPointPeer, "createPointPeer");
    add(createPolygonPeer, "createPolygonPeer");
    add(createQuadrilateralPeer, "createQuadrilateralPeer");
    add(createScissorRectanglePeer, "createScissorRectanglePeer");
    // These two serve different classes: `world::Text` here, and the composite `primitive::Text`
    // on the next line.
    add(createTextPeer, "createTextPeer");
    add(createTextCompPeer, "createTextCompPeer");
    add(createTriangleStripPeer, "createTriangleStripPeer");
    add(createVolumePeer, "createVolumePeer");
}

} // namespace kz::openscenegraph
