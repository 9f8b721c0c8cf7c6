#pragma once

#include "gui_objects/Clipping.h"
#include "kzcore/painter/Settings.h"

namespace kz::renderer {

/// The part of clip space that is painted, and its way onto the surface. It reaches well beyond the sides of
/// the viewport, where the surface's own clip cuts wide lines and texts cleanly.
class ViewVolume {
public:
    using PlaneSet = std::bitset<numClipPlanes>;

    /// The viewport must not be empty.
    ViewVolume(const Settings& settings, PlaneSet userPlanes);
    explicit ViewVolume(const Settings& settings)
        : ViewVolume(settings, settings.attributes.enabledClipPlanes) {}

    gui_objects::ClipPlanes getPlanes() const { return {planes_.data(), numPlanes_}; }
    /// False for a point that is not finite.
    bool contains(const gui_objects::Point4d& point) const;

    /// For points that clipping has left.
    gui_objects::Point2d toSurface(const gui_objects::Point4d& point) const;
    gui_objects::ShadedPoint toSurface(const gui_objects::VertexVector& vertices, std::size_t index) const;

    /// Adds a vertex to be clipped.
    static void append(gui_objects::VertexVector& vertices, const gui_objects::Point4d& position,
                       const gui_objects::Shade& shade);

private:
    static constexpr int numSides = 6;

    gui_objects::Rectangle2d viewport_;
    gui_objects::Point2d reach_; ///< in normalized device coordinates
    std::array<gui_objects::Plane3d, numSides + numClipPlanes> planes_;
    std::size_t numPlanes_ = 0;
    bool opaque_;
    gui_objects::TextureFunction textureFunction_;
};

} // namespace kz::renderer
