#pragma once

#include "arrays/ClippingDrawCallback.h"

#include <osg/Geometry>

#include <optional>

namespace kz::openscenegraph {

/// OpenGL's line stipple as the software rasteriser applies it: the counter starts again at each strip,
/// loop or separate segment, and runs in whole pixels from the start of each segment.
struct LineStippling {
    GLint factor = 1;
    GLushort pattern = 0xFFFF;
    bool smooth = false; ///< smoothed lines measure their length, others their longer side
    double width = 1;    ///< in pixels

    friend bool operator==(const LineStippling&, const LineStippling&) = default;
};

/// The dashes that the stipple gives the lines in that view, as separate segments in the lines' own
/// coordinates and with their attributes, to be drawn unstippled. Only those that reach into the window are
/// made. Null for a vertex behind the eye, a primitive set other than an `osg::DrawArrays` of lines, an
/// attribute bound otherwise than to each vertex or to all, or a line longer than the counter can count.
osg::ref_ptr<osg::Geometry> cutLineDashes(const osg::Geometry& lines, const LineStippling& stippling,
                                          const osg::Matrixd& modelViewProjection,
                                          const osg::Vec2d& viewportSize);

/// Draws a line of OpenGL's own as `ClippingDrawCallback` does; where it is stippled, as its dashes. OpenGL
/// would start the stipple again where the view cuts the line, so that tiles of a picture would not continue
/// one another's dashes. A line that cannot be cut, or that a program draws, keeps OpenGL's stipple.
class LineDashesDrawCallback final : public osg::Drawable::DrawCallback {
public:
    explicit LineDashesDrawCallback(osg::Geometry& geometry)
        : clipping_(new ClippingDrawCallback(geometry)) {}

    void drawImplementation(osg::RenderInfo& renderInfo, const osg::Drawable* drawable) const override;

private:
    struct Key {
        LineStippling stippling;
        osg::Matrixd modelViewProjection;
        osg::Vec2d viewportSize;

        friend bool operator==(const Key&, const Key&) = default;
    };

    osg::ref_ptr<ClippingDrawCallback> clipping_;
    mutable std::optional<Key> key_;
    mutable osg::ref_ptr<osg::Geometry> dashes_;
};

} // namespace kz::openscenegraph
