/*
 * Holds what one draw call needs as plain data, which the painters take as constant. The arrays,
 * the texture and the font are only pointed to, so their owners must keep them alive while
 * painting goes on; the lights belong to the view itself. A binding tells by which number an
 * element is found in its array.
 */
#pragma once

#include "gui_objects/Draw2D.h"
#include "gui_objects/Matrix.h"

#include <array>
#include <bitset>
#include <memory>
#include <optional>

namespace kz::renderer {

/// A view of the caller's elements, which lie side by side without gaps.
struct ArrayDesc {
    enum class Kind : int { None = 0, Float = 1, UnsignedByte = 3 };

    Kind kind = Kind::None;
    // Whole elements, not components: four RGB colours count as 4.
    std::size_t count = 0;
    // At most 4, since elements are read into four places.
    int components = 1;
    const void* data = nullptr;
};

// Off leaves the reader's fallback and Overall takes element 0; the other two take the element
// with the number of the primitive or of the vertex.
enum class Binding : int { Off = 0, Overall = 1, PerPrimitive = 2, PerVertex = 3 };
enum class ColorKind : int { RGBA = 1, Colormapped = 2, TextureMapped = 3 };
enum class StripKind : int { Strip = 4, Fan = 5 };

/// The part of the material that the vertex colour stands in for.
enum class ColorMaterialMode : int {
    Off = 0,
    Emission = 1,
    Ambient = 2,
    Diffuse = 3,
    Specular = 4,
    AmbientAndDiffuse = 5,
};

enum class Winding { Clockwise, CounterClockwise };

constexpr int numLights = 8;
constexpr int numClipPlanes = 6;

struct BoundArray {
    ArrayDesc array;
    Binding binding = Binding::Off;
};

struct VertexData {
    ArrayDesc positions;
    BoundArray normals;
    BoundArray colors;
    BoundArray textureCoordinates;
};

/// Where the scene is seen from, and what stands in it besides the primitives.
struct View {
    // Applied after `modelView`, which leads to the eye coordinates that lighting uses.
    gui_objects::Matrix4x4d projection;
    gui_objects::Matrix4x4d modelView;
    gui_objects::Rectangle2d viewport;
    std::array<std::optional<gui_objects::Plane3d>, numClipPlanes> clipPlanes;
    // An empty slot gives no light, even if its bit in `enabledLights` is set. The unique pointers
    // also keep the settings from being copied.
    std::array<std::unique_ptr<gui_objects::Light>, numLights> lights;
};

/// How primitives look. The defaults are OpenGL's, but for the winding and the blending.
struct Attributes {
    gui_objects::Material material;
    ColorMaterialMode colorMaterialMode = ColorMaterialMode::AmbientAndDiffuse;
    bool colorMaterial = false;
    bool lighting = false;
    std::bitset<numLights> enabledLights;
    gui_objects::Radiance ambientLight{0.2, 0.2, 0.2};
    bool twoSidedLighting = false;
    bool localViewer = false;
    bool separateSpecular = false;
    bool smoothShading = true;
    bool blending = true;

    // Has no effect while the texture coordinates are off.
    const gui_objects::renderer::Texture* texture = nullptr;
    gui_objects::TextureFunction textureFunction;

    std::bitset<numClipPlanes> enabledClipPlanes;
    gui_objects::Rectangle2i scissorRectangle;
    bool scissoring = false;
    Winding frontFace = Winding::Clockwise;
    bool cullBackFaces = true;
    bool culling = false;

    float pointSize = 1;
    bool roundPoints = false;
    float lineWidth = 1;
    // Bit 0 comes first along the line. All bits set make a solid line; with none set, no line is
    // drawn.
    std::uint16_t stipplePattern = 0xFFFF;
    // The pixels that each bit of the pattern covers; less than 1 counts as 1.
    int stippleFactor = 1;
    bool alignVertexCenters = false;
};

/// What only lines have.
struct LineSettings {
    gui_objects::LineCap cap = gui_objects::LineCap::Butt;
    gui_objects::LineJoin join = gui_objects::LineJoin::Miter;
    bool smoothing = true;
};

struct TextSettings {
    const gui_objects::font::Font* font = nullptr;
    gui_objects::font::Interpreter interpreter = gui_objects::font::Interpreter::Plain;
    gui_objects::font::StringProps props;
    gui_objects::Point3d position;
    gui_objects::Color4b color;
    std::optional<gui_objects::Color4b> background;
    std::optional<gui_objects::Color4b> edge;
    float pixelsPerPoint = 1;
    bool smoothing = true;
    bool handlerFlag = true;
    bool clipping = false;
};

struct Settings {
    VertexData data;
    View view;
    Attributes attributes;
    LineSettings line;
    TextSettings text;
};

} // namespace kz::renderer
