#pragma once

#include "gui_objects/Font.h"
#include "gui_objects/Geometry.h"
#include "gui_objects/Lighting.h"
#include "gui_objects/Texture.h"

#include <array>
#include <cstdint>

namespace gui_objects {

/// What a texel does to the colour, or to the alpha, that it falls on: OpenGL's texture functions.
enum class TexelUse : std::uint8_t {
    Keep,
    Replace,
    Modulate,
    Add,
    Decal, ///< blends the texel over the colour by the texel's alpha
};

struct TextureFunction {
    TexelUse color = TexelUse::Modulate, alpha = TexelUse::Modulate;
    friend constexpr bool operator==(const TextureFunction&, const TextureFunction&) = default;
};

/// What decides the colour at one point of a face or a line.
struct Shade {
    Color4d color;       ///< a texture, if there is one, is applied to it by `function`
    Radiance highlight;  ///< added after the texture
    double s = 0, t = 0; ///< texture coordinates
    bool opaque = false; ///< alpha counts as 1, the texture's too
    TextureFunction function;

    Color4d over(Color4b texel) const;
    /// The texture may be null.
    Color4d resolve(const renderer::Texture* texture) const;

    friend constexpr bool operator==(const Shade&, const Shade&) = default;
};

/// `a` at 0, `b` at 1.
Color4d mix(const Color4d& a, const Color4d& b, double share);
Shade mix(const Shade& a, const Shade& b, double share);

/// A corner of a face whose colour varies.
struct ShadedPoint {
    Point2d position;
    Shade shade;
    double weight = 1; ///< 1 / w: under perspective the nearer corner's shade reaches further
};

/// The point at this share of the way across the surface from `a` to `b`.
ShadedPoint mix(const ShadedPoint& a, const ShadedPoint& b, double share);

using ShadedTriangle = std::array<ShadedPoint, 3>;

enum class LineCap : int { Butt = 0, Square = 1, Round = 2 };
enum class LineJoin : int { Miter = 1, Bevel = 2, Round = 3 };

struct Pen {
    /// A mitre longer than this many line widths becomes a bevel.
    static constexpr double miterLimit = 10;

    Color4d color;
    double width = 1;
    LineCap cap = LineCap::Butt;
    LineJoin join = LineJoin::Miter;
    std::span<const double> dashes; ///< lengths drawn and left out in turn, an even number; none for solid
    double dashOffset = 0;          ///< how far into the dashes the line starts; not negative
    bool smooth = true;             ///< anti-aliased
};

/// A surface to paint on, for one thread at a time. Coordinates are pixels from its lower left corner, y up,
/// finite and within a few thousand pixels of the surface. Each call blends over what was drawn before.
///
/// Faces are convex and run either way round. Two that share an edge show no seam and blend no point twice.
class Draw2D {
public:
    virtual ~Draw2D() = default;

    /// Replaces the pixels from the origin up to this size, whatever the clip.
    virtual void clearBackground(int width, int height, const Color4d& color) = 0;
    /// Nothing is drawn outside the area until the next call.
    virtual void setClip(const Rectangle2i& area) = 0;

    virtual void fillFace(std::span<const Point2d> corners, const Color4d& color) = 0;
    /// The texture may be null.
    virtual void shadeTriangle(const ShadedTriangle& corners, const renderer::Texture* texture) = 0;
    /// Two points or more.
    virtual void strokeLine(std::span<const Point2d> points, bool closed, const Pen& pen) = 0;
    virtual void drawText(const font::TextHandler& text, Point2d anchor) = 0;
};

} // namespace gui_objects
