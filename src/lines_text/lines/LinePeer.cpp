/*
 * Builds the scene node for a line loop or strip and settles how it will be drawn. The creator
 * class turns the line's width into pixels, then fills the state set with width, stipple and
 * alignment and sets a cull callback. createLinePeer records join and cap on the finished geode
 * and gives its drawables one of two draw callbacks, for wide strokes or for dashes. Both steps
 * ask isWide, so they agree on which lines are wide.
 */
#include "lines_text/lines/LinePeer.h"

#include "arrays/ScreenSpace.h"
#include "graphics/UpdateState.h"
#include "kzcore/SceneClient.h"
#include "kzutils/GraphicsPrefs.h"
#include "lines_text/LineWidth.h"
#include "lines_text/lines/AVCStateAttribute.h"
#include "lines_text/lines/LineCullCallback.h"
#include "lines_text/lines/LineDashes.h"
#include "lines_text/lines/WideLineGeometryDrawImpl.h"
#include "peers/GeometryPeerCreator.h"

namespace kz::openscenegraph {
namespace {

using graphics::datatype::LineCap;
using graphics::datatype::LineJoin;
using graphics::datatype::WideLineRenderer;
using graphics::primitive::world::LineLoop;
using graphics::primitive::world::LinePrimitive;
using graphics::primitive::world::LineStrip;
using kzutils::GraphicsPrefs;

WideLineUserData::Join joinOf(const LinePrimitive& line) {
    switch (line.getLineJoin()) {
    case LineJoin::Bevel: return WideLineUserData::Join::Bevel;
    case LineJoin::Miter: return WideLineUserData::Join::Miter;
    default: return WideLineUserData::Join::Round;
    }
}

// A loop has no ends, but one broken by a vertex that is not finite is stroked as open paths, and
// Butt keeps caps off those too.
WideLineUserData::Cap capOf(const LineLoop&) {
    return WideLineUserData::Cap::Butt;
}

WideLineUserData::Cap capOf(const LineStrip& line) {
    switch (line.getLineCap()) {
    case LineCap::Butt: return WideLineUserData::Cap::Butt;
    case LineCap::Square: return WideLineUserData::Cap::Square;
    default: return WideLineUserData::Cap::Round;
    }
}

/// The snapping program neither lights nor textures, and a colormap is a texture.
bool canUseLineShader(const LinePrimitive& line) {
    const ColorType type = line.getColorType();
    return GraphicsPrefs::getPref(GraphicsPrefs::AlignVertexCenters) == 1 &&
           type != ColorType::TextureMapped && type != ColorType::Colormapped &&
           !line.getNormalData().getPtr();
}

template <class Line>
class OsgLinePeerCreator final : public OsgGeometryPeerCreator<Line> {
public:
    // A width of 0.75 at 2 pixels per point is kept as 1.5 and may be wide; 0.5 gives 1 and stays
    // thin.
    OsgLinePeerCreator(const Line& line, const PeerRequest& request)
        : OsgGeometryPeerCreator<Line>(line, request),
          width_(line.getLineWidth() *
                 computePixelsPerPoint(request.state, request.client.getScreenResolution())) {}

    // The cast to float drops a tiny excess: 1.00000001 rounds to 1 and is not wide.
    bool isWide() const {
        return this->getRequest().state.wantsWideLines() &&
               this->getPrimitive().getWideLineRenderer() == WideLineRenderer::Software &&
               static_cast<float>(width_) > 1;
    }

private:
    bool isStyleVisible() const override { return this->getPrimitive().getLineStyle() != LineStyle::None; }

    void setupStateSet(osg::StateSet& stateSet) override {
        const Line& line = this->getPrimitive();
        const osg::ref_ptr widthRecord = new LineWidthUserData(width_, line.getLineStyle());
        addUserData(stateSet, widthRecord);
        applyLineWidthAndStipple(stateSet, line.getLineStyle(), width_);

        // A width of at most 1 cannot pass isWide, so the snapping program and the stroked
        // triangles exclude each other. Wide lines are snapped through their Stroke instead.
        const bool aligned = line.getAlignVertexCenters() && width_ <= 1 && canUseLineShader(line);
        stateSet.setAttributeAndModes(new AVCStateAttribute(aligned));
        this->setCullCallback(new OsgLineCullCallback(
            stateSet, *widthRecord,
            {.alignVertexCenters = aligned, .clipping = line.isClipping(), .wideLines = isWide()}));
    }

    double width_; ///< in pixels
};

} // namespace

template <class Line>
LeafPeer createLinePeer(Line& line, const PeerRequest& request) {
    OsgLinePeerCreator creator(line, request);
    // The node comes first, because installWideLineDrawing reads the stipple from the state set of
    // its first drawable.
    const osg::ref_ptr<osg::Geode> geode = creator.createNode();

    const osg::ref_ptr record = new WideLineUserData(joinOf(line), capOf(line));
    record->setClippedInSoftware(creator.isWide() && line.isClipping());
    addUserData(*geode, record);

    if (creator.isWide()) {
        installWideLineDrawing(*geode, {.join = record->getPrimaryMode(),
                                        .cap = record->getSecondaryMode(),
                                        .snapToPixelCentres = line.getAlignVertexCenters()});
    } else {
        // The callback is constructed from one geometry, so each drawable gets its own.
        for (unsigned i = 0; i < geode->getNumDrawables(); ++i) {
            osg::Geometry& geometry = *geode->getDrawable(i)->asGeometry();
            geometry.setDrawCallback(new LineDashesDrawCallback(geometry));
        }
    }
    return geode;
}

// The template's body is visible only here, so another line type needs an instantiation here and
// an extern declaration in the header.
template LeafPeer createLinePeer(LineLoop&, const PeerRequest&);
template LeafPeer createLinePeer(LineStrip&, const PeerRequest&);

} // namespace kz::openscenegraph
