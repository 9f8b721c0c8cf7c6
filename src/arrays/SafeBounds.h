#pragma once

#include <osg/Drawable>

#include <cmath>

namespace kz::openscenegraph {

inline bool isFinite(const osg::Vec3f& point) {
    return std::isfinite(point.x()) && std::isfinite(point.y()) && std::isfinite(point.z());
}

/// Bounds a geometry of three floats per vertex so that culling never loses it or its neighbours: vertices
/// that are not finite are left out, and a very long box gets a margin.
class SafeBounds final : public osg::Drawable::ComputeBoundingBoxCallback {
public:
    osg::BoundingBox computeBound(const osg::Drawable& drawable) const override;
};

} // namespace kz::openscenegraph
