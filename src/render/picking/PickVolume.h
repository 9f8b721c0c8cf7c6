#pragma once

#include "gui_objects/Rectangle.h"
#include "render/picking/StrokePixels.h"

#include <osg/BoundingBox>
#include <osg/Matrixd>

#include <array>
#include <optional>
#include <span>

namespace osg {
class Drawable;
}

namespace kz::openscenegraph {

/// A convex part of a drawable's own space: where all of some planes (a, b, c, d) have ax + by + cz + d >= 0.
class PickVolume {
public:
    static constexpr unsigned maxClipPlanes = 6;

    /// What the window shows inside the rectangle, at any depth.
    PickVolume(const gui_objects::Rectangle2d& area, const osg::Matrixd& localToWindow);

    void cut(const osg::Vec4d& plane) { planes_.at(numPlanes_++) = plane; }
    void cut(const PickVolume& other);
    std::span<const osg::Vec4d> getPlanes() const { return {planes_.data(), numPlanes_}; }

    /// A quick test that errs towards false: whether one plane has all the points outside.
    template <class... Points>
    bool excludes(const Points&... points) const {
        for (const osg::Vec4d& plane : getPlanes())
            if ((... && (plane * osg::Vec4d(points, 1) < 0)))
                return true;
        return false;
    }
    bool excludesBox(const osg::BoundingBox& box) const;

private:
    /// The sides of the picked area and of a scissor rectangle, and the planes of a clip node.
    static constexpr std::size_t maxPlanes = 4 + 4 + maxClipPlanes;

    std::array<osg::Vec4d, maxPlanes> planes_;
    std::size_t numPlanes_ = 0;
};

/// What of a drawable's lines and points can be hit: the pixels, the rule by which they are coloured, and
/// volumes that hold all the lines and points, and all the corners of strips, that can colour them, already
/// cut by the clip planes.
struct StrokeTarget {
    PickVolume reach;
    PickVolume joinReach;
    PixelBlock pixels;
    StrokePixels rule;
    osg::Matrixd localToWindow;
};

struct NearestPoint {
    osg::Vec3d local;
    double distance; ///< from the eye, along the direction of view
};

/// Cuts the drawable's faces to the volume and gives the nearest among the middles of what is left of them,
/// and of the lines and points where they colour the target's pixels. Primitives that are not finite are
/// passed over.
std::optional<NearestPoint> findNearestPoint(const osg::Drawable& drawable, const PickVolume& forFaces,
                                             const StrokeTarget& forStrokes, const osg::Matrixd& modelView);

} // namespace kz::openscenegraph
