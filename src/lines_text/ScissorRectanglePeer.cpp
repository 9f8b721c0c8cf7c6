/*
 * Clips a group's children to a rectangle that follows the pixel scale, tile and flip of each
 * frame. The host's position is converted to canvas pixels once, at creation. At each cull the
 * callback maps those pixels to the window, renews the scissor state if the result changed,
 * publishes the rectangle on the visitor and traverses the children under that state.
 */
#include "lines_text/ScissorRectanglePeer.h"

#include "arrays/ScreenSpace.h"
#include "graphics/Groups.h"
#include "graphics/UpdateState.h"
#include "kzcore/SceneClient.h"
#include "peers/StateCullCallback.h"
#include "scene/VisitorRecords.h"

#include <osg/Scissor>

#include <cmath>

namespace kz::openscenegraph {
namespace {

using gui_objects::Rectangle2d;
using gui_objects::Rectangle2i;

osg::ref_ptr<osg::StateSet> makeScissorState(const Rectangle2i& r) {
    osg::ref_ptr stateSet = new osg::StateSet;
    stateSet->setAttributeAndModes(new osg::Scissor(r.getXMin(), r.getYMin(), r.getWidth(), r.getHeight()));
    return stateSet;
}

class ScissorCullCallback final : public StateCullCallback {
public:
    ScissorCullCallback(const Rectangle2i& rectangle, int viewportHeight)
        : rectangle_(rectangle), viewportHeight_(viewportHeight) {}

    void cull(osg::Node& node, osgUtil::CullVisitor& visitor) override {
        // Must run first: it creates the state set and the record, which are null until the first
        // cull.
        setDrawnRectangle(toWindow(visitor));
        const ScopedUserData published(visitor, record_);
        traverseUnder(stateSet_, node, visitor);
    }

private:
    Rectangle2i toWindow(const osg::NodeVisitor& visitor) const {
        const osg::Vec2d scale = getPixelScale(visitor);
        // Edges are rounded, not sizes, so rectangles that share an edge still meet. At scale 1.5,
        // edges 1 and 4 become 2 and 6, a width of 4, where rounding the width of 4.5 would give
        // 5.
        const auto x = [&](int edge) { return std::round(edge * scale.x()); };
        const auto y = [&](int edge) { return std::round(edge * scale.y()); };
        Rectangle2d r(x(rectangle_.getXMin()), y(rectangle_.getYMin()), x(rectangle_.getXMax()),
                      y(rectangle_.getYMax()));

        double height = y(viewportHeight_);
        if (const auto tile = findUserData<TileViewportUserData>(visitor)) {
            const osg::Viewport& place = tile->getTileViewport();
            r = r.translated(-std::trunc(place.x()), -std::trunc(place.y()));
            height = std::trunc(place.height());
        }
        // The flip mirrors within the tile if there is one, hence after the translation. At height
        // 100, a rectangle from y 10 to 30 becomes 70 to 90.
        if (isFlipY(visitor))
            r = {r.getXMin(), height - r.getYMax(), r.getXMax(), height - r.getYMin()};
        return r.asRectangle2i();
    }

    void setDrawnRectangle(const Rectangle2i& r) {
        // Testing `stateSet_` makes the first cull build the state even if the rectangle equals
        // the initial `drawn_`.
        if (stateSet_ && r == drawn_)
            return;
        drawn_ = r;
        // State and record are replaced, not edited, so whatever still refers to the old ones
        // keeps their values.
        stateSet_ = makeScissorState(r);
        record_ = new ScissorRectangleUserData(r.getXMin(), r.getYMin(), r.getWidth(), r.getHeight());
    }

    Rectangle2i rectangle_;
    int viewportHeight_;

    // Of the last cull.
    Rectangle2i drawn_;
    osg::ref_ptr<osg::StateSet> stateSet_;
    osg::ref_ptr<ScissorRectangleUserData> record_;
};

} // namespace

GroupPeer createScissorRectanglePeer(graphics::primitive::world::ScissorRectangleClipNode& node,
                                     const PeerRequest& request) {
    const auto toPixels = [resolution = request.client.getScreenResolution()](const Rectangle2d& r) {
        return convertViewportRectangle(r, resolution).asRectangle2i();
    };
    // The host counts pixels from 1.
    const Rectangle2i rectangle = toPixels(node.getPosition()).translated(-1, -1);

    const osg::ref_ptr group = new osg::Group;
    group->setStateSet(makeScissorState(rectangle));
    group->setCullCallback(
        new ScissorCullCallback(rectangle, toPixels(request.state.getViewport()).getHeight()));
    return {group, group};
}

} // namespace kz::openscenegraph
