#pragma once

#include <cstdint>

/// The enumerated values of scene properties. Their numbers are part of the renderer's interface.
namespace graphics::datatype {

/// The back layer is drawn first and the front layer last, both without a depth test.
enum class Layer : std::uint8_t { Middle = 0, Back = 1, Front = 2 };

enum class ColorBinding : std::uint8_t {
    None = 0,
    Object = 1,       ///< one value for everything
    Discrete = 2,     ///< one for each point, segment, face or marker
    Interpolated = 3, ///< one for each column of the vertex data
};
using NormalBinding = ColorBinding;

enum class ColorType : std::uint8_t { Colormapped = 0, TrueColor = 1, TrueColorAlpha = 2, TextureMapped = 3 };

enum class PickableParts : std::uint8_t { Visible = 0, None = 1, All = 2 };

/// The faces that are left out. A face shows its front when its vertices run clockwise on the screen.
enum class FaceCulling : std::uint8_t { None = 0, Front = 1, Back = 2 };

enum class LineStyle : std::uint8_t { Solid = 0, Dashed = 1, Dotted = 2, DashDot = 3, None = 4 };
enum class LineJoin : std::uint8_t { Bevel = 0, Miter = 1, Round = 2 };
enum class LineCap : std::uint8_t { Butt = 0, Square = 1, Round = 2 };
/// Who widens a line: the renderer, with triangles, or OpenGL itself.
enum class WideLineRenderer : std::uint8_t { Software = 0, Hardware = 1 };

enum class PrimMarkerStyle : std::uint8_t {
    Plus = 0,
    Circle = 1,
    Asterisk = 2,
    Dot = 3,
    Cross = 4,
    Square = 5,
    Diamond = 6,
    TriangleDown = 7,
    TriangleUp = 8,
    TriangleRight = 9,
    TriangleLeft = 10,
    FivePointStar = 11,
    SixPointStar = 12,
    None = 13,
};

enum class HorizontalAlignment : std::uint8_t { Left = 0, Center = 1, Right = 2 };
enum class VerticalAlignment : std::uint8_t { Baseline = 0, Top = 1, Cap = 2, Middle = 3, Bottom = 4 };
enum class TextInterpreter : std::uint8_t { Plain = 0, Markup = 1, Formula = 2 };
/// What the children of a composite text are placed in.
enum class TextUnits : std::uint8_t { Pixels = 0, Data = 6 };

enum class LightKind : std::uint8_t { Directional = 0, Positional = 1, None = 2 };

enum class TransparencyMethod : std::uint8_t { ObjectSort = 0, DepthPeeling = 1 };
/// What the renderer fits a camera's depth range to.
enum class NearFarSource : std::uint8_t { BoundingVolumes = 0, Primitives = 1 };

} // namespace graphics::datatype
