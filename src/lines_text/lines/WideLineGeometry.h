#pragma once

#include "lines_text/PictureWindow.h"
#include "scene/NodeRecords.h"

#include <osg/Geometry>

#include <span>
#include <vector>

namespace kz::openscenegraph {

/// A corner is bevelled when its mitre would reach further from the vertex than this many line widths.
inline constexpr double miterLimit = 5;

/// How a wide line is stroked, in pixels.
struct Stroke {
    double width = 1;
    /// Round joins are drawn bevelled, and round caps butt. Only strips have caps.
    WideLineUserData::Join join = WideLineUserData::Join::Miter;
    WideLineUserData::Cap cap = WideLineUserData::Cap::Butt;
    bool snapToPixelCentres = false;
    double stippleLength = 0; ///< one period of the dashes; 0 for a solid line
    unsigned stippleUnit = 0; ///< the texture unit that gets the distance along the line, in periods

    bool isStippled() const { return stippleLength > 0; }
    friend bool operator==(const Stroke&, const Stroke&) = default;
};

/// The view that a stroke is made for.
struct StrokeView {
    osg::Matrixd modelViewProjection;
    osg::Vec2d viewportSize;
    PictureWindow window;

    friend bool operator==(const StrokeView&, const StrokeView&) = default;
};

/// How far along its line each vertex of a geometry lies in that view, in pixels, as the dashes measure it:
/// from the start of its strip or loop, or of its separate segment. A vertex that is not finite breaks its
/// line. The primitive sets must not share vertices.
struct LineDistances {
    std::vector<double> vertices;
    std::vector<double> loopLengths; ///< for each primitive set: where a loop closes at its first vertex
};
LineDistances measureWideLines(const osg::Geometry& lines, const Stroke& stroke, const StrokeView& view);

/// Triangles that cover the lines of a geometry at their width when drawn in that view: one indexed set, in
/// the lines' own coordinates and with their colours, normals and texture coordinates. The lines must lie in
/// front of the eye. A vertex that is not finite breaks its line; only `osg::DrawArrays` are read.
///
/// The dashes are placed by the distances of the vertices, where there is one for each; else they are
/// measured along these lines. Where the distance falls back within a polyline, a loop closed at the vertex
/// before.
osg::ref_ptr<osg::Geometry> buildWideLineGeometry(const osg::Geometry& lines, const Stroke& stroke,
                                                  const StrokeView& view,
                                                  const LineDistances& distances = {});

} // namespace kz::openscenegraph
