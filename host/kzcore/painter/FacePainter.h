#pragma once

#include "kzcore/painter/VertexStage.h"
#include "kzcore/painter/ViewVolume.h"

namespace kz::renderer {

/// Culls, clips and paints the faces of one draw call.
class FacePainter {
public:
    FacePainter(const Settings& settings, gui_objects::Draw2D& surface)
        : attributes_(settings.attributes), vertices_(settings), volume_(settings), surface_(surface) {}

    void paintTriangle(unsigned primitive, const std::array<unsigned, 3>& corners);
    void paintQuad(unsigned primitive, const std::array<unsigned, 4>& corners);

private:
    /// Nothing when the triangle is culled, seen edge-on or not finite.
    std::optional<Side> getShownSide(const gui_objects::Point4d& a, const gui_objects::Point4d& b,
                                     const gui_objects::Point4d& c) const;
    /// Only for the plain case of a convex quadrilateral of one colour that needs no clipping.
    bool paintWhole(unsigned primitive, const std::array<unsigned, 4>& corners);
    void paintClipped();

    const Attributes& attributes_;
    VertexStage vertices_;
    ViewVolume volume_;
    gui_objects::Draw2D& surface_;
    gui_objects::VertexVector polygon_;
};

} // namespace kz::renderer
