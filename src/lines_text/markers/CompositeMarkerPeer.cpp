/*
 * Turns a marker into a peer with two ends: `top` goes into the scene, and whatever is added below
 * `attach` shows at each anchor. Anchors are read first, then wrapped in screen nodes; the result
 * is described only if it has a top node.
 */
#include "lines_text/markers/CompositeMarkerPeer.h"

#include "arrays/ScreenSpace.h"
#include "arrays/SharedArrays.h"
#include "graphics/Groups.h"
#include "kzcore/SceneClient.h"
#include "lines_text/ScreenCoords.h"
#include "peers/PeerState.h"
#include "peers/PropertyErrors.h"

namespace kz::openscenegraph {
namespace {

/// A screen node for each anchor, all with the same group as their child.
class RepeatedSymbol final : public osg::Group {
public:
    RepeatedSymbol(std::span<const osg::Vec3f> anchors, double pixelsPerPoint) {
        for (const osg::Vec3f& anchor : anchors) {
            const osg::ref_ptr screen = ScreenCoords::inPoints(anchor, pixelsPerPoint);
            screen->addChild(symbol_);
            Group::addChild(screen);
        }
    }

    osg::Group* getSymbol() const { return symbol_; }

private:
    struct Symbol final : osg::Group {
        // Clears only the child's side of the link: the screen nodes still hold their references,
        // so the symbol outlives this call.
        void forgetParents() { _parents.clear(); }
    };

    /// Left to take themselves off the symbol's list one by one, its parents would need quadratic time.
    ~RepeatedSymbol() override { symbol_->forgetParents(); }

    osg::ref_ptr<Symbol> symbol_ = new Symbol;
};

std::span<const osg::Vec3f> readAnchors(const vyArray* anchors) {
    // Null passes on to the read below, whose error handling covers it; an array without rows
    // yields an empty span, hence no peer.
    if (anchors && (!vy::hasRows(anchors, 3) || vyGetN(anchors) == 0))
        return {};
    return readProperty("Anchor", [&] { return columnsOf<osg::Vec3f>(anchors); });
}

GroupPeer repeatAt(std::span<const osg::Vec3f> anchors, double pixelsPerPoint) {
    if (anchors.empty())
        return {};
    // One anchor needs no shared group, so its screen node is both ends. Three anchors give three
    // screen nodes under `top` and one attach group with three parents.
    if (anchors.size() == 1) {
        const osg::ref_ptr screen = ScreenCoords::inPoints(anchors.front(), pixelsPerPoint);
        return {screen, screen};
    }
    const osg::ref_ptr top = new RepeatedSymbol(anchors, pixelsPerPoint);
    return {top, top->getSymbol()};
}

} // namespace

GroupPeer createCompositeMarkerPeer(graphics::primitive::world::CompositeMarker& marker,
                                    const PeerRequest& request) {
    GroupPeer peer;
    // A hidden marker's anchors are not read, so bad ones raise no error until it is visible.
    if (marker.getVisible())
        peer = repeatAt(readAnchors(marker.getAnchor().getPtr()),
                        computePixelsPerPoint(request.state, request.client.getScreenResolution()));
    else
        peer.top = peer.attach = new osg::Group;

    if (peer.top)
        addNodeDescription(*peer.top, marker);
    return peer;
}

} // namespace kz::openscenegraph
