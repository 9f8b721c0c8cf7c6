/*
 * Turns a host marker into a group of scene nodes. The indices are checked first, then visibility
 * and hit testing decide whether anything is needed; a plan is filled in, adjusted for large dots,
 * checked for its colours, and handed to the builder for points or the one for symbols. The steps
 * on the plan depend on their order, because converting a dot changes the shape, the colours and
 * the clipping that later steps read.
 */
#include "lines_text/markers/MarkerPeer.h"

#include "arrays/ScreenSpace.h"
#include "arrays/SharedArrays.h"
#include "graphics/UpdateState.h"
#include "kzcore/SceneClient.h"
#include "lines_text/markers/MarkerDots.h"
#include "lines_text/markers/MarkerSymbols.h"
#include "peers/PeerState.h"
#include "peers/PropertyErrors.h"
#include "scene/NodeRecords.h"

#include <osg/CullStack>

#include <algorithm>

namespace kz::openscenegraph {
namespace {

using graphics::primitive::world::Marker;

/// In pixels: a dot wider than this is drawn as a circle, because OpenGL's points are limited in size.
constexpr float largestDot = 7;
/// A circle looks as large as a smooth point that is a little wider.
constexpr double circleToDotRatio = 0.88;

/// Leaves the matrix by which the screen nodes below find out whether their anchors are clipped.
class CullCallback final : public osg::NodeCallback {
public:
    // OSG multiplies row vectors, so model-view times projection takes the group's own coordinates
    // to clip space. The callback replaces the default traversal, so without the call to traverse
    // the markers below would not be reached.
    void operator()(osg::Node* node, osg::NodeVisitor* visitor) override {
        if (osg::CullStack* cull = visitor->asCullStack())
            addUserData(*node,
                        new GroupMVPUserData(*cull->getModelViewMatrix() * *cull->getProjectionMatrix()));
        traverse(node, visitor);
    }
};

/// Empty when each vertex has one marker.
std::span<const std::uint32_t> checkMarkerIndices(const Marker& marker) {
    if (marker.getVertexIndices().isEmpty())
        return {};
    const vyArray* array = marker.getVertexIndices().getPtr();
    readProperty("VertexData", [&] { checkHostArray(array, vyUINT32_CLASS); });

    // The class check has to come first, since the elements are read as 32-bit integers without
    // conversion. The minimum and maximum need at least one element, which is why the early return
    // above must stay.
    const auto indices = vy::elements<std::uint32_t>(array);
    const auto [least, greatest] = std::ranges::minmax(indices);
    // Indices count from one: with 5 vertices, 1 to 5 pass while 0 and 6 throw.
    // MarkerPlan::getVertex relies on this when it subtracts one without a test of its own.
    if (least < 1 || greatest > vyGetN(marker.getVertexData().getPtr()))
        throw gui_objects::InvalidArrayDataException();
    return indices;
}

bool hasColors(const Marker::Colors& colors) {
    return colors.binding != ColorBinding::None && !colors.data.isEmpty();
}

void checkMarkerColorArray(const Marker::Colors& colors, const MarkerPlan& plan) {
    constexpr std::size_t rgba = 4;
    const auto hasColumns = [array = colors.data.getPtr()](std::size_t count) {
        return vy::hasRows(array, rgba) && vyGetN(array) == count;
    };
    // No colours at all is valid. Otherwise the array needs four rows and a column count that
    // suits the binding: with 10 vertices and 3 indices, Object takes 1 column, Discrete 3 and
    // Interpolated 10, even though some vertices carry no marker.
    const bool valid = !hasColors(colors) || (colors.binding == ColorBinding::Object && hasColumns(1)) ||
                       (colors.binding == ColorBinding::Discrete && hasColumns(plan.getNumMarkers())) ||
                       (colors.binding == ColorBinding::Interpolated &&
                        hasColumns(vyGetN(plan.marker.getVertexData().getPtr())));
    if (!valid)
        throw PropertyException("ColorData", gui_objects::InvalidArrayDataException());
}

/// Turns a large dot into a circle that is filled with the dot's colours and has no outline.
bool convertLargeDot(MarkerPlan& plan) {
    const float diameter = dotDiameter(plan.shape);
    // A diameter of exactly 7 stays a dot, and so does one that is not a number, because the
    // comparison is negated.
    if (plan.shape.code != MarkerShapeCode::Dot || !(diameter > largestDot))
        return false;
    plan.shape.code = MarkerShapeCode::Circle;
    // Converts pixels back to points. A 30-point marker at 1 pixel per point has a dot of 10
    // pixels, which becomes a circle of 8.8 points.
    plan.shape.size = circleToDotRatio / plan.shape.pixelsPerPoint * diameter;
    // The caller leaves this flag off for dots. Once converted, the circle is clipped by its
    // centre whenever clipping is on, whatever the marker's own setting says.
    plan.clipByCentre = plan.shape.clipping;
    plan.faces.colors = plan.edges.colors;
    return true;
}

/// An outline that is drawn makes the face inside it a target for hit tests.
void chooseParts(MarkerPlan& plan, bool visible, bool withEdges, PickableParts pickableParts) {
    const bool withFaces = hasFace(plan.shape.code);
    const bool pickAll = pickableParts == PickableParts::All;
    plan.edges.drawn = visible && withEdges && hasColors(*plan.edges.colors);
    plan.faces.drawn = visible && withFaces && hasColors(*plan.faces.colors);
    // A shape with a face is hit through that face, so undrawn edges are built just for shapes
    // without one, such as a plus. For a circle with edge colours but no face colours,
    // PickableParts::Visible builds the face without drawing it.
    plan.edges.built = plan.edges.drawn || (plan.pickable && pickAll && !withFaces);
    plan.faces.built =
        plan.faces.drawn ||
        (withFaces && (pickAll || (pickableParts == PickableParts::Visible && plan.edges.drawn)));
}

void setupClipping(osg::Group& group, const MarkerPlan& plan, bool largeDot) {
    if (plan.clipByCentre)
        group.setCullCallback(new CullCallback);
    // Large dots must be tested first, as the next condition would match them too. When the marker
    // clips and not by its centre, no state is set and the group inherits its clipping.
    if (plan.clipByCentre && largeDot)
        disableClipPlanes(*group.getOrCreateStateSet());
    else if (plan.clipByCentre || !plan.shape.clipping)
        disableClipping(*group.getOrCreateStateSet());
}

} // namespace

LeafPeer createMarkerPeer(Marker& marker, const PeerRequest& request) {
    const osg::ref_ptr group = new osg::Group;
    const auto& vertices = marker.getVertexData();
    if (marker.getStyle() == MarkerShapeCode::None || vertices.isEmpty() || !vertices.isVertexData())
        return group;
    const auto indices = checkMarkerIndices(marker);

    const UpdateState& state = request.state;
    const PickableParts pickableParts = checkPickableParts(marker.getCOSReference(), state);
    const bool visible = marker.getVisible() && state.isVisibleInState();
    const bool pickable = isPickable(pickableParts, visible, state);
    // Leaves before the colours are checked, so a marker that is neither visible nor pickable may
    // have bad colours without an error. Bad indices have already thrown by now.
    if (!visible && !pickable)
        return group;

    // The plan keeps a reference to the marker, pointers to its colours and a span over its
    // indices, so the marker must outlive it.
    MarkerPlan plan{.marker = marker,
                    .indices = indices,
                    .sceneNodeId = request.sceneNodeId,
                    .shape = {marker.getStyle(), static_cast<float>(marker.getSize()),
                              computePixelsPerPoint(state, request.client.getScreenResolution()),
                              marker.isClipping()},
                    .clipByCentre = marker.isClipping() && marker.getClipByCenter() &&
                                    marker.getStyle() != MarkerShapeCode::Dot,
                    .pickable = pickable,
                    .depthSorted = state.isDepthSortOn(),
                    .faces = {&marker.getFaceColors()},
                    .edges = {&marker.getEdgeColors()}};
    const bool largeDot = pickableParts != PickableParts::None && convertLargeDot(plan);
    // Runs after the conversion, when the faces of a large dot already point to the edge colours.
    // The marker's own face colours are then not checked, as they are not used.
    checkMarkerColorArray(*plan.edges.colors, plan);
    checkMarkerColorArray(*plan.faces.colors, plan);
    chooseParts(plan, visible, !largeDot, pickableParts);

    setupClipping(*group, plan, largeDot);
    // A dot has no face, so if its edges are not built either, both branches are skipped and the
    // group stays empty. The symbol builder therefore never receives a dot.
    if (plan.shape.code == MarkerShapeCode::Dot && plan.edges.built)
        group->addChild(buildPointMarkerGeometry(plan));
    else if (plan.faces.built || plan.edges.built)
        addMarkerSymbols(*group, plan);
    return group;
}

} // namespace kz::openscenegraph
