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
    void colorChunk(osg::Geode& geode) const {
        if (!colors_.empty() && binding_ == ColorBinding::Object)
            applyMarkerMaterial(*geode.getOrCreateStateSet(), colors_.front());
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

    /// Whether OpenGL may draw the part of a chunk's markers in one call: not when their colours put them in
    /// different bins, nor in one that sorts them by depth. The colours are those of the chunk's markers.
    bool mayBatch(std::span<const osg::Vec4f> chunkColors) const {
        if (colors_.empty())
            return true;
        const auto translucent = [](const osg::Vec4f& color) { return isTranslucent(color); };
        const std::span<const osg::Vec4f> shown = isPerMarker() ? chunkColors : std::span(colors_).first(1);
        const bool any = std::ranges::any_of(shown, translucent);
        const bool sortedByDepth = plan_.depthSorted && plan_.marker.getLayer() == Layer::Middle;
        return any ? std::ranges::all_of(shown, translucent) && !sortedByDepth : true;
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
        const osg::ref_ptr<osg::Geode> face = plan_.faces.built ? buildFace() : nullptr;
        const osg::ref_ptr<osg::Geode> edge = plan_.edges.built ? buildEdge() : nullptr;

        osg::ref_ptr chunk = new osg::Group;
        MarkerBatchPart faces{face}, edges{edge};
        PartColors::ChunkStates faceStates, edgeStates;
        for (std::size_t i = first; i < end; ++i) {
            osg::Vec3f position;
            if (!copyValuesToVec3f(&position, plan_.marker.getVertexData().getPtr(), 1, plan_.getVertex(i)))
                continue;
            const osg::ref_ptr<ScreenCoords> screen =
                ScreenCoords::inPoints(position, plan_.shape.pixelsPerPoint);
            screen->setClipTest(plan_.clipByCentre);
            screen->setSnapToPixel(plan_.marker.getAlignVertexCenters());
            if (face)
                screen->addChild(faceColors_.forMarker(*face, i, faceStates));
            if (edge)
                screen->addChild(edgeColors_.forMarker(*edge, i, edgeStates));
            chunk->addChild(screen);
            if (faceColors_.isPerMarker())
                faces.colors.push_back(faceColors_.colorOf(i));
            if (edgeColors_.isPerMarker())
                edges.colors.push_back(edgeColors_.colorOf(i));
        }
        if (faceColors_.mayBatch(faces.colors) && edgeColors_.mayBatch(edges.colors))
            chunk->setCullCallback(createMarkerBatch(*chunk, std::move(faces), std::move(edges),
                                                     plan_.shape.pixelsPerPoint, *footprints_));
        return chunk;
    }

private:
    osg::ref_ptr<osg::Geode> buildFace() const {
        const bool pickFacesOnly = !plan_.faces.drawn && plan_.getNumMarkers() > mostRoundPickFaces;
        osg::ref_ptr geode = makeGeode(buildMarkerFaceGeometry(plan_.shape, pickFacesOnly), plan_.faces);
        faceColors_.colorChunk(*geode);
        return geode;
    }

    osg::ref_ptr<osg::Geode> buildEdge() const {
        const float width = markerEdgeWidthPixels(plan_);
        const osg::ref_ptr outline =
            buildMarkerEdgeGeometry(plan_.shape, width, plan_.marker.getAlignVertexCenters());
        osg::ref_ptr geode = makeGeode(outline, plan_.edges);
        edgeColors_.colorChunk(*geode);

        const osg::ref_ptr widthRecord = new LineWidthUserData(width, LineStyle::Solid);
        addUserData(*geode, widthRecord);
        geode->setCullCallback(new EdgeCullCallback(*outline->getStateSet(), *widthRecord));

        using Join = WideLineUserData::Join;
        addUserData(*geode, new WideLineUserData(isPolygonal(plan_.shape.code) ? Join::Miter : Join::Round,
                                                 WideLineUserData::Cap::Butt));
        return geode;
    }

    osg::ref_ptr<osg::Geode> makeGeode(osg::Geometry* shape, const MarkerPlan::Part& part) const {
        osg::ref_ptr geode = new osg::Geode;
        attachNodeUserData(*geode, plan_.sceneNodeId);
        makeNodeMask(*geode, plan_.pickable, part.drawn, plan_.marker.getLayer());
        geode->addDrawable(shape);
        return geode;
    }

    const MarkerPlan& plan_;
    PartColors faceColors_;
    PartColors edgeColors_;
    osg::ref_ptr<MarkerFootprints> footprints_ = new MarkerFootprints;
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
