#pragma once

#include <osg/Vec2d>

#include <optional>
#include <span>
#include <vector>

namespace kz::openscenegraph {

/// Pixels of the window, from (x0, y0) up to but not including (x1, y1); all four are whole numbers.
struct PixelBlock {
    double x0, y0, x1, y1;

    /// Empty, at its lower left corner, when they do not meet.
    PixelBlock intersect(const PixelBlock& other) const;
};

/// Where OpenGL samples each pixel of a frame, from the pixel's lower left corner in window coordinates.
/// Empty without multisampling, when the centre alone decides.
using SamplePattern = std::vector<osg::Vec2d>;

/// How OpenGL draws the lines and points of a drawable, in window pixels.
struct StrokeStyle {
    /// Triangles made around each segment for the view, rather than OpenGL's own lines.
    bool strips = false;
    double lineWidth = 1;
    /// Of strips: their joins have mitres, not bevels only; their ends square caps.
    bool mitred = false;
    bool squareCaps = false;
    /// Their vertices are moved to the centres of pixels: those of strips always, and those of OpenGL's own
    /// lines by a program under multisampling.
    bool snapsToPixelCentres = false;
    double pointSize = 1;
    bool roundPoints = false;

    /// How far from a line or a point the pixels that it colours may lie.
    double getReach() const;
    /// How far from a corner or an end of a strip its join or its cap may reach.
    double getJoinReach() const;
};

/// Which pixels OpenGL colours for a segment or a point, as Mesa's software rasteriser decides it, and
/// whether one of them lies in a block. Coordinates are those of the window, where a pixel's centre lies half
/// a pixel from its corners. At an end of an OpenGL line that lies on the boundary of a pixel's diamond, the
/// rasteriser's rounding decides, and the pixel counts. Under multisampling a pixel is coloured where one of
/// its samples is covered, and lines and points cover rectangles: a line one at least a pixel wide, a point a
/// square at least a pixel across, smoothed or not.
class StrokePixels {
public:
    /// It borrows the samples.
    StrokePixels(const StrokeStyle& style, std::span<const osg::Vec2d> samples)
        : style_(style), samples_(samples) {}

    /// Whether the rasteriser takes the vertices of lines elsewhere than they lie, by more than rounding.
    bool movesVertices() const;
    /// Where along the piece of the segment from the fraction `from` of it to `to` a pixel of the block lies
    /// that the piece colours: 0 at the piece's start, 1 at its end. The piece keeps its fractions of the
    /// segment between the places that the rasteriser takes its ends to.
    std::optional<double> findLinePixel(osg::Vec2d a, osg::Vec2d b, const PixelBlock& block, double from = 0,
                                        double to = 1) const;
    /// Whether a segment that begins where another ends is joined to it: so are those of strips.
    bool joinsSegments() const { return style_.strips; }
    /// Whether a strip fills a pixel of the block outside its two segments, on the outside of their corner.
    bool coloursJoin(osg::Vec2d before, osg::Vec2d corner, osg::Vec2d after, const PixelBlock& block) const;
    /// Whether a strip's cap beyond the end of the segment from `from` fills a pixel of the block.
    bool coloursCap(osg::Vec2d from, osg::Vec2d end, const PixelBlock& block) const;
    bool coloursPixel(osg::Vec2d point, const PixelBlock& block) const;

private:
    /// Where the rasteriser takes a vertex to lie.
    osg::Vec2d place(const osg::Vec2d& vertex) const;

    StrokeStyle style_;
    std::span<const osg::Vec2d> samples_;
};

} // namespace kz::openscenegraph
