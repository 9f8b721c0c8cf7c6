/*
 * Collects hit scene nodes, each with the point where it was hit.
 */
#pragma once

#include "gui_objects/Cookie.h"
#include "gui_objects/Geometry.h"

#include <vector>

namespace gui_objects {

/// The scene nodes that were hit, the best hit first.
class HitTestResult {
public:
    // Nothing is sorted here, so the caller must add the best hit first.
    void addHit(Cookie sceneNodeId, const Point3d& point) { hits_.push_back({sceneNodeId, point}); }

    std::size_t getNumHits() const { return hits_.size(); }
    // Throws std::out_of_range for an index past the last hit.
    Cookie getHit(std::size_t index) const { return hits_.at(index).sceneNodeId; }
    const Point3d& getIntersectionPoint(std::size_t index) const { return hits_.at(index).point; }

private:
    struct Hit {
        Cookie sceneNodeId;
        Point3d point;
    };
    std::vector<Hit> hits_;
};

} // namespace gui_objects
