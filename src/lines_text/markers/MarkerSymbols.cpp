#include "lines_text/markers/MarkerSymbols.h"

#include "arrays/Conversions.h"
#include "lines_text/LineWidth.h"
#include "lines_text/ScreenCoords.h"
#include "lines_text/markers/MarkerBatch.h"
#include "peers/PeerState.h"
#include "peers/PropertyErrors.h"
#include "scene/Layers.h"

#include <osg/BlendFunc>
#include <osg/Geode>
#include <osg/Material>

#include <algorithm>
#include <map>

namespace kz::openscenegraph {
namespace {

/// Beyond this many markers, a circle that is only there to be hit is not worth its vertices.
constexpr std::size_t mostRoundPickFaces = 100;

bool isTranslucent(const osg::Vec4f& color) {
    return color.a() < 1;
}

std::size_t markersPerChunk(std::size_t numMarkers) {
    constexpr std::size_t many = 5000, smallChunk = 250, largeChunk = 500;
    return numMarkers > many ? largeChunk : smallChunk;
}

float markerEdgeWidthPixels(const MarkerPlan& plan) {
    return std::max(1.0, plan.marker.getLineWidth() * plan.shape.pixelsPerPoint);
}

/// Scales the width of an outline with the frame.
class EdgeCullCallback final : public osg::NodeCallback {
public:
    EdgeCullCallback(osg::StateSet& stateSet, const LineWidthUserData& width)
        : stateSet_(&stateSet), width_(&width) {}

    void operator()(osg::Node* node, osg::NodeVisitor* visitor) override {
        rescaleLineWidth(*stateSet_, *width_, *visitor);
        traverse(node, visitor);
    }

private:
    osg::ref_ptr<osg::StateSet> stateSet_;
    osg::ref_ptr<const LineWidthUserData> width_;
};

/// Colours the faces, or the edges, of all the markers.
class PartColors {
public:
    PartColors(const MarkerPlan& plan, const MarkerPlan::Part& part)
        : plan_(plan), binding_(part.colors->binding) {
        if (!part.drawn)
            return;
        const vyArray* data = part.colors->data.getPtr();
        colors_.resize(vyGetN(data));
        if (!copyColorsToVec4f(colors_.data(), data, colors_.size(), 0))
            throw PropertyException("ColorData", gui_objects::InvalidArrayClassException());
    }

    /// Gives a chunk's geode the colour that all markers share, if there is one.
    void colorChunk(MarkerBatchPart& part) const {
        if (colors_.empty() || binding_ != ColorBinding::Object)
            return;
        part.colorState = part.geode->getOrCreateStateSet();
        applyMarkerMaterial(*part.colorState, colors_.front());
        part.colors = {colors_.front()};
    }

    /// Whether each marker reaches the geode through a colour group of its own.
    bool isPerMarker() const { return !colors_.empty() && binding_ != ColorBinding::Object; }
    const osg::Vec4f& colorOf(std::size_t index) const {
        return colors_[binding_ == ColorBinding::Discrete ? index : plan_.getVertex(index)];
    }

    /// The colour groups of a chunk's markers share one state set for each colour. Sharing more widely would
    /// make their removal from its list of parents take quadratic time.
    using ChunkStates = std::map<osg::Vec4f, osg::ref_ptr<osg::StateSet>>;

    /// The geode as that marker shows it.
    osg::ref_ptr<osg::Node> forMarker(osg::Geode& geode, std::size_t index, ChunkStates& states) const {
        if (!isPerMarker())
            return &geode;
        osg::ref_ptr<osg::StateSet>& stateSet = states[colorOf(index)];
        if (!stateSet) {
            stateSet = new osg::StateSet;
            applyMarkerMaterial(*stateSet, colorOf(index));
        }
        const osg::ref_ptr group = new osg::Group;
        group->setStateSet(stateSet);
        group->addChild(&geode);
        return group;
    }

    /// Adds the part to the screen node, and notes for the batch how that marker shows it.
    void addPart(ScreenCoords& screen, MarkerBatchPart& part, std::size_t index, ChunkStates& states) const {
        const osg::ref_ptr<osg::Node> node = forMarker(*part.geode, index, states);
        screen.addChild(node);
        if (!isPerMarker())
            return;
        part.colors.push_back(colorOf(index));
        if (!part.colorState)
            part.colorState = node->getStateSet();
    }

    /// Whether OpenGL may draw the part of a chunk's markers in one call: not when their colours put them in
    /// different bins, nor in one that sorts them by depth.
    bool mayBatch(const MarkerBatchPart& part) const {
        const auto translucent = [](const osg::Vec4f& color) { return isTranslucent(color); };
        const bool sortedByDepth = plan_.depthSorted && plan_.marker.getLayer() == Layer::Middle;
        return std::ranges::any_of(part.colors, translucent)
                   ? std::ranges::all_of(part.colors, translucent) && !sortedByDepth
                   : true;
    }

private:
    /// Without lighting a material's diffuse colour is the current colour, so shapes need no colour arrays.
    void applyMarkerMaterial(osg::StateSet& stateSet, const osg::Vec4f& color) const {
        const osg::ref_ptr material = new osg::Material;
        material->setDiffuse(osg::Material::FRONT_AND_BACK, color);
        stateSet.setAttributeAndModes(material);
        stateSet.setMode(GL_LIGHTING, osg::StateAttribute::OFF);

        const bool transparent = isTranslucent(color);
        setLayerRenderBin(stateSet, plan_.marker.getLayer(), transparent, plan_.depthSorted);
        if (transparent)
            stateSet.setAttributeAndModes(new osg::BlendFunc);
    }

    const MarkerPlan& plan_;
    ColorBinding binding_;
    std::vector<osg::Vec4f> colors_; ///< empty when the part is not drawn
};

class SymbolBuilder {
public:
    explicit SymbolBuilder(const MarkerPlan& plan)
        : plan_(plan), faceColors_(plan, plan.faces), edgeColors_(plan, plan.edges) {}

    osg::ref_ptr<osg::Group> buildChunk(std::size_t first, std::size_t end) const {
        MarkerBatchPart faces = plan_.faces.built ? buildFace() : MarkerBatchPart{};
        MarkerBatchPart edges = plan_.edges.built ? buildEdge() : MarkerBatchPart{};

        osg::ref_ptr chunk = new osg::Group;
        PartColors::ChunkStates faceStates, edgeStates;
        for (std::size_t i = first; i < end; ++i) {
            osg::Vec3f position;
            if (!copyValuesToVec3f(&position, plan_.marker.getVertexData().getPtr(), 1, plan_.getVertex(i)))
                continue;
            const osg::ref_ptr<ScreenCoords> screen =
                ScreenCoords::inPoints(position, plan_.shape.pixelsPerPoint);
            screen->setClipTest(plan_.clipByCentre);
            screen->setSnapToPixel(plan_.marker.getAlignVertexCenters());
            if (faces.geode)
                faceColors_.addPart(*screen, faces, i, faceStates);
            if (edges.geode)
                edgeColors_.addPart(*screen, edges, i, edgeStates);
            chunk->addChild(screen);
        }
        // One marker gains nothing from a batch.
        if (chunk->getNumChildren() > 1 && faceColors_.mayBatch(faces) && edgeColors_.mayBatch(edges))
            chunk->setCullCallback(
                createMarkerBatch(std::move(faces), std::move(edges), plan_.shape.pixelsPerPoint));
        return chunk;
    }

private:
    MarkerBatchPart buildFace() const {
        const bool pickFacesOnly = !plan_.faces.drawn && plan_.getNumMarkers() > mostRoundPickFaces;
        MarkerBatchPart part = makePart(buildMarkerFaceGeometry(plan_.shape, pickFacesOnly), plan_.faces);
        faceColors_.colorChunk(part);
        return part;
    }

    MarkerBatchPart buildEdge() const {
        const float width = markerEdgeWidthPixels(plan_);
        MarkerBatchPart part = makePart(
            buildMarkerEdgeGeometry(plan_.shape, width, plan_.marker.getAlignVertexCenters()), plan_.edges);
        edgeColors_.colorChunk(part);

        osg::Geode& geode = *part.geode;
        const osg::ref_ptr widthRecord = new LineWidthUserData(width, LineStyle::Solid);
        addUserData(geode, widthRecord);
        geode.setCullCallback(new EdgeCullCallback(*part.shape.geometry->getStateSet(), *widthRecord));
        part.width = widthRecord;

        using Join = WideLineUserData::Join;
        addUserData(geode, new WideLineUserData(isPolygonal(plan_.shape.code) ? Join::Miter : Join::Round,
                                                WideLineUserData::Cap::Butt));
        return part;
    }

    MarkerBatchPart makePart(MarkerGeometry shape, const MarkerPlan::Part& part) const {
        osg::ref_ptr geode = new osg::Geode;
        attachNodeUserData(*geode, plan_.sceneNodeId);
        makeNodeMask(*geode, plan_.pickable, part.drawn, plan_.marker.getLayer());
        geode->addDrawable(shape.geometry);
        return {geode, std::move(shape), nullptr, {}, nullptr};
    }

    const MarkerPlan& plan_;
    PartColors faceColors_;
    PartColors edgeColors_;
};

} // namespace

void addMarkerSymbols(osg::Group& markerGroup, const MarkerPlan& plan) {
    const SymbolBuilder builder(plan);
    const std::size_t count = plan.getNumMarkers();
    const std::size_t perChunk = markersPerChunk(count);
    for (std::size_t first = 0; first < count; first += perChunk)
        markerGroup.addChild(builder.buildChunk(first, std::min(first + perChunk, count)));
}

} // namespace kz::openscenegraph
