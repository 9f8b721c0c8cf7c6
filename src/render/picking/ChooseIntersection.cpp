/*
 * Reduces a list of hits to the one to report. The hit that is drawn last is found first, and it
 * settles the matter unless the camera is depth sorted and that hit lies in the middle layer,
 * where distance decides instead. The result points into the caller's list and lives no longer
 * than that.
 */
#include "render/picking/ChooseIntersection.h"

#include "kzcore/DebugLogger.h"

#include <algorithm>
#include <tuple>

namespace kz::openscenegraph {
namespace {

// Looks only at the drawable's own state set; an offset that is inherited from a node above does
// not count.
bool hasPolygonOffset(const Intersection& intersection) {
    const osg::StateSet* stateSet = intersection.drawable->getStateSet();
    return stateSet && (stateSet->getMode(GL_POLYGON_OFFSET_FILL) & osg::StateAttribute::ON);
}

/// True when `a` is drawn over `b`, depth apart.
bool childOrderLess(const Intersection& a, const Intersection& b) {
    // The comparison is reversed so that min_element finds the highest pair. Among equal pairs it
    // returns the first, which is the nearest.
    return std::tie(a.layer, a.childOrder) > std::tie(b.layer, b.childOrder);
}

/// There must be one in the middle layer.
const Intersection& chooseNearestWithoutPolygonOffset(std::span<const Intersection> intersections) {
    constexpr double relativeTolerance = 1e-8;
    const auto nearest = std::ranges::find(intersections, PainterLayer::Middle, &Intersection::layer);
    // The tolerance grows with distance but not below 1: it is 5e-6 at 500 and 1e-8 at 0.2.
    const double tolerance = relativeTolerance * std::max(nearest->distance, 1.0);

    // With hits at 500, 500.000002 and 500.1, the first two count as equally near. If only the
    // first has a polygon offset, the second wins, whatever their child order. The layer leads the
    // tuple so that a nearer hit in a lower layer cannot win.
    return *std::ranges::max_element(intersections, {}, [&](const Intersection& intersection) {
        const bool asNear = intersection.distance - nearest->distance < tolerance;
        return std::tuple(intersection.layer, asNear, !hasPolygonOffset(intersection),
                          intersection.childOrder);
    });
}

} // namespace

const Intersection* chooseIntersection(std::span<const Intersection> intersections, bool depthSorted,
                                       io_utils::DebugLogger& log) {
    if (intersections.empty())
        return nullptr;
    log.writeLine("containsIntersections = true");

    const Intersection& lastDrawn = *std::ranges::min_element(intersections, childOrderLess);
    if (!depthSorted) {
        log.writeLine("child order, performing NodePath sort");
        log.writeLine(intersections.size(), " intersections");
        return &lastDrawn;
    }

    const auto countIn = [&](PainterLayer layer) {
        return std::ranges::count(intersections, layer, &Intersection::layer);
    };
    log.writeLine("depth sorted, using first");
    log.writeLine(countIn(PainterLayer::Back), " intersections in back layer");
    log.writeLine(countIn(PainterLayer::Middle), " intersections in middle layer");
    log.writeLine(countIn(PainterLayer::Front), " intersections in front layer");
    // As the last drawn has the highest layer, finding it in the middle one proves that no hit
    // lies higher and that the search there will find one.
    return lastDrawn.layer == PainterLayer::Middle ? &chooseNearestWithoutPolygonOffset(intersections)
                                                   : &lastDrawn;
}

} // namespace kz::openscenegraph
