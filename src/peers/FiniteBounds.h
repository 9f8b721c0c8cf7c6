#pragma once

#include "arrays/Elements.h"

#include <osg/Geometry>

#include <cmath>

namespace kz::openscenegraph {

inline bool isFinite(const osg::Vec3f& point) {
    return std::isfinite(point.x()) && std::isfinite(point.y()) && std::isfinite(point.z());
}

/// Bounds a geometry by its finite vertices. One infinite vertex would spoil the bound of every node above
/// it, and with that the depth range of the whole camera.
class FiniteBounds final : public osg::Drawable::ComputeBoundingBoxCallback {
public:
    osg::BoundingBox computeBound(const osg::Drawable& drawable) const override {
        osg::BoundingBox box;
        for (const osg::Vec3f& vertex : elementsOf<osg::Vec3f>(drawable.asGeometry()->getVertexArray()))
            if (isFinite(vertex))
                box.expandBy(vertex);
        return box;
    }
};

} // namespace kz::openscenegraph
