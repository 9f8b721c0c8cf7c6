/*
 * Draws the markers of a plan as OpenGL points. One state set holds size, smoothing, blending and
 * render bin, and is shared by all the geometries; the positions and colours are expanded, split
 * into chunks, and hung as one geometry per chunk under a single geode. The plan's edge colours
 * decide the blending even when the edges are not drawn, so that pointer must be set in either
 * case.
 */
#include "lines_text/markers/MarkerDots.h"

#include "arrays/Expansion.h"
#include "arrays/GeometryChunking.h"
#include "arrays/GeometryCullCallback.h"
#include "peers/PeerState.h"
#include "peers/PropertyErrors.h"
#include "scene/Layers.h"
#include "scene/NodeRecords.h"

#include <osg/BlendFunc>
#include <osg/Point>

#include <algorithm>
#include <cmath>

namespace kz::openscenegraph {
namespace {

// Goes by the type of the colour array and not by its values: an array with an alpha row counts as
// translucent even if every alpha is opaque.
bool isTranslucent(const MarkerPlan& plan) {
    return plan.edges.colors->type == ColorType::TrueColorAlpha;
}

osg::ref_ptr<osg::StateSet> makeDotState(const MarkerPlan& plan) {
    osg::ref_ptr stateSet = new osg::StateSet;
    if (!plan.shape.clipping)
        disableClipping(*stateSet);

    const float exactSize = std::max(1.0f, dotDiameter(plan.shape));
    // The lower bound is applied first, so rounding cannot give zero. With depth sorting a
    // diameter of 4.17 becomes 4, and 1.3 becomes 1, which also turns smoothing off below.
    const float size = plan.depthSorted ? std::round(exactSize) : exactSize;
    stateSet->setAttributeAndModes(new osg::Point(size));
    stateSet->setMode(GL_POINT_SMOOTH, size == 1 ? protectedOff : unsigned{osg::StateAttribute::ON});
    applyPointShading(*stateSet);

    // Smooth rims need blending, but in depth they would let the wrong colours through between opaque dots.
    const bool blended =
        isTranslucent(plan) || plan.edges.colors->binding == ColorBinding::Object || !plan.depthSorted;
    if (blended)
        stateSet->setAttributeAndModes(new osg::BlendFunc);
    // Takes the same flag that enabled blending above, so the bin and the blend state agree.
    setLayerRenderBin(*stateSet, plan.marker.getLayer(), blended, plan.depthSorted);
    return stateSet;
}

GeometryChunking chunkDots(const MarkerPlan& plan) {
    const vyArray* indices = plan.marker.getVertexIndices().getPtr();
    GeometryChunking chunking;
    chunking.setVertexArray(readProperty(
        "VertexData", [&] { return expandVec3Data(plan.marker.getVertexData().getPtr(), indices); }));
    if (plan.edges.drawn) {
        const auto& [binding, type, data] = *plan.edges.colors;
        const vyArray* colors = data.getPtr();
        // Interpolated colours belong to vertices, so they are expanded by the same indices as the
        // positions. Discrete colours already come one to a marker, and indexing them again would
        // mix them up.
        const vyArray* colorIndices = binding == ColorBinding::Interpolated ? indices : nullptr;
        chunking.setColorArray(
            readProperty("ColorData", [&] { return expandVec4ubData(colors, colorIndices); }));
        chunking.setColorBinding(binding == ColorBinding::Object ? AttributeBinding::Overall
                                                                 : AttributeBinding::PerVertex);
    }
    chunking.setPrimitiveMode(GL_POINTS, 1);
    chunking.buildChunks();
    return chunking;
}

} // namespace

// A marker of 6 points at 2 pixels per point gives 2 * 6 / 3 = 4 pixels. The result has no lower
// bound; the state set applies its own.
float dotDiameter(const MarkerShape& shape) {
    constexpr double dotsPerMarker = 3;
    return static_cast<float>(shape.pixelsPerPoint * shape.size / dotsPerMarker);
}

osg::ref_ptr<osg::Geode> buildPointMarkerGeometry(const MarkerPlan& plan) {
    osg::ref_ptr geode = new osg::Geode;
    attachNodeUserData(*geode, plan.sceneNodeId);
    makeNodeMask(*geode, plan.pickable, plan.edges.drawn, plan.marker.getLayer());
    geode->setCullCallback(new OsgGeometryCullCallback);

    const osg::ref_ptr<osg::StateSet> stateSet = makeDotState(plan);
    const GeometryChunking chunking = chunkDots(plan);
    for (unsigned i = 0; i < chunking.getNumChunks(); ++i) {
        const osg::ref_ptr geometry = new osg::Geometry;
        geometry->setStateSet(stateSet);
        chunking.applyChunk(*geometry, i);
        // OSG prefers a display list where one is enabled, so it is switched off for the buffer
        // objects to take effect.
        geometry->setUseDisplayList(false);
        geometry->setUseVertexBufferObjects(true);
        if (!isTranslucent(plan))
            addUserData(*geometry, new CustomBlendMode);
        geode->addDrawable(geometry);
    }
    return geode;
}

} // namespace kz::openscenegraph
