#pragma once

#include "kzcore/painter/Settings.h"

namespace kz::renderer {

enum class Side { Front, Back };

/// Reads, transforms and lights the vertices of one draw call. An index beyond an array throws
/// `std::out_of_range`.
class VertexStage {
public:
    explicit VertexStage(const Settings& settings);

    gui_objects::Point4d toClip(const gui_objects::Point3d& point) const;
    /// In clip coordinates.
    gui_objects::Point4d getPosition(unsigned vertex) const { return toClip(readPosition(vertex)); }
    gui_objects::Shade getShade(unsigned primitive, unsigned vertex, Side side = Side::Front) const;
    /// Within a primitive: under flat shading the colour is that of its last vertex.
    gui_objects::Shade getShade(unsigned primitive, unsigned vertex, unsigned lastVertex, Side side) const;
    /// Null unless there are both a texture and coordinates for it.
    const gui_objects::renderer::Texture* getTexture() const { return texture_; }

private:
    gui_objects::Point3d readPosition(unsigned vertex) const;
    gui_objects::Vector3d getEyeNormal(unsigned primitive, unsigned vertex, Side side) const;

    const Settings& settings_;
    gui_objects::Matrix4x4d modelToClip_;
    const gui_objects::renderer::Texture* texture_;
};

} // namespace kz::renderer
