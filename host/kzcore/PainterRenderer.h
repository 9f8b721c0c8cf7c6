#pragma once

#include "kzcore/painter/Settings.h"

namespace kz {

namespace io_utils {
class DebugLogger;
}

/// Draws indexed primitives and text onto a 2-D surface as OpenGL would, but without a depth buffer: what is
/// drawn later lies on top. It serves one paint on one thread. Settings hold until they are set again.
class PainterRenderer {
public:
    using ArrayDesc = renderer::ArrayDesc;
    using Binding = renderer::Binding;
    using ColorKind = renderer::ColorKind;
    using Colormap = gui_objects::renderer::Colormap;
    using Texture = gui_objects::renderer::Texture;
    using Indices = std::span<const unsigned>;

    /// Both must outlive the renderer. The logger gets one line for each draw call.
    explicit PainterRenderer(gui_objects::Draw2D& surface, io_utils::DebugLogger* logger = nullptr)
        : surface_(surface), logger_(logger) {}

    void setLineSmoothing(bool on) { settings_.line.smoothing = on; }
    void setTextSmoothing(bool on) { settings_.text.smoothing = on; }

    // The view.

    void setProjectionMatrix(const gui_objects::Matrix4x4d& matrix) { settings_.view.projection = matrix; }
    void setModelViewMatrix(const gui_objects::Matrix4x4d& matrix) { settings_.view.modelView = matrix; }
    void setViewport(const gui_objects::Rectangle2d& viewport) { settings_.view.viewport = viewport; }
    /// In clip coordinates: what has normal · (x, y, z) < offset × w is cut off while the plane is enabled.
    /// Planes and lights whose numbers OpenGL does not promise are ignored.
    void setClipPlane(const std::optional<gui_objects::Plane3d>& plane, int index);
    /// Forgets the planes, but not which numbers are enabled.
    void clearClipPlanes() { settings_.view.clipPlanes = {}; }
    /// Null removes the light.
    void setLight(int number, std::unique_ptr<gui_objects::Light> light);

    // The arrays. They stay the caller's, and must live until `clearVertexData`.

    void setVertexData(const ArrayDesc& positions) { settings_.data.positions = positions; }
    void setNormalData(const ArrayDesc& normals, Binding binding) {
        settings_.data.normals = {normals, binding};
    }
    /// Colours and texture coordinates are kept side by side. Without colours a vertex is white.
    void setColorData(const ArrayDesc& array, Binding binding, ColorKind kind) {
        renderer::VertexData& data = settings_.data;
        (kind == ColorKind::RGBA ? data.colors : data.textureCoordinates) = {array, binding};
    }
    void clearVertexData() { settings_.data = {}; }

    // The attributes.

    /// Gives everything from here to `setAlignVertexCenters` its default (see `renderer::Attributes`).
    void resetAttributes() { attributes() = {}; }

    /// A lit vertex takes its alpha from the colour data.
    void setMaterial(const gui_objects::Material& material) { attributes().material = material; }
    void setColorMaterialMode(renderer::ColorMaterialMode mode) { attributes().colorMaterialMode = mode; }
    void setColorMaterialEnabled(bool on) { attributes().colorMaterial = on; }
    void setLightingEnabled(bool on) { attributes().lighting = on; }
    void setLightEnabled(int number, bool on);
    void setAmbientLight(const gui_objects::Radiance& light) { attributes().ambientLight = light; }
    void setTwoSidedLighting(bool on) { attributes().twoSidedLighting = on; }
    void setLocalViewer(bool on) { attributes().localViewer = on; }
    /// On: highlights are added after the texture, and so are not tinted by it.
    void setSeparateSpecular(bool on) { attributes().separateSpecular = on; }
    /// Off: a primitive has the colour of its last vertex throughout.
    void setSmoothShading(bool on) { attributes().smoothShading = on; }
    /// Off: alpha is ignored.
    void setBlendingEnabled(bool on) { attributes().blending = on; }

    /// Either replaces the other, and null switches both off. The object stays the caller's.
    void setColormap(const Colormap* colormap) { attributes().texture = colormap; }
    void setTexture(const Texture* texture) { attributes().texture = texture; }
    void setTextureFunction(gui_objects::TextureFunction function) {
        attributes().textureFunction = function;
    }

    void setClipPlaneEnabled(bool on, int index);
    void setScissorRectangle(const gui_objects::Rectangle2i& area) { attributes().scissorRectangle = area; }
    void setScissorEnabled(bool on) { attributes().scissoring = on; }
    void setFrontFace(renderer::Winding winding) { attributes().frontFace = winding; }
    /// False means the front faces.
    void setCullBackFaces(bool back) { attributes().cullBackFaces = back; }
    void setCullFaceEnabled(bool on) { attributes().culling = on; }

    void setPointSize(float pixels) { attributes().pointSize = pixels; }
    /// On: points are discs instead of squares.
    void setPointSmoothing(bool on) { attributes().roundPoints = on; }
    void setLineWidth(float pixels) { attributes().lineWidth = pixels; }
    /// Each bit, from the lowest, stands for `factor` pixels.
    void setLineStipple(std::uint16_t pattern, int factor) {
        attributes().stipplePattern = pattern;
        attributes().stippleFactor = factor;
    }
    /// Moves the vertices of lines to the centres of their pixels.
    void setAlignVertexCenters(bool on) { attributes().alignVertexCenters = on; }

    /// Dashes have butt ends whatever the cap, so that they keep their length.
    void setLineCap(gui_objects::LineCap cap) { settings_.line.cap = cap; }
    void setLineJoin(gui_objects::LineJoin join) { settings_.line.join = join; }

    // The text.

    /// The font stays the caller's. Without one nothing is drawn.
    void setTextFont(const gui_objects::font::Font* font) { text().font = font; }
    void setTextInterpreter(gui_objects::font::Interpreter interpreter) { text().interpreter = interpreter; }
    void setTextColor(gui_objects::Color4b color) { text().color = color; }
    void setTextPosition(float x, float y, float z) { text().position = {x, y, z}; }
    void setTextRotation(double radians) { text().props.rotation = radians; }
    void setTextAlignment(gui_objects::font::HorizontalAlignment horizontal,
                          gui_objects::font::VerticalAlignment vertical) {
        text().props.horizontalAlignment = horizontal;
        text().props.verticalAlignment = vertical;
    }
    void setTextBackground(bool on, gui_objects::Color4b color) {
        text().background = on ? std::optional(color) : std::nullopt;
    }
    void setTextEdge(bool on, gui_objects::Color4b color) {
        text().edge = on ? std::optional(color) : std::nullopt;
    }
    void setTextPixelsPerPoint(float size) { text().pixelsPerPoint = size; }
    /// The text's own wish for smoothing, which `setTextSmoothing` can overrule.
    void setTextHandlerFlag(bool flag) { text().handlerFlag = flag; }
    /// On: a text is left out when its position lies outside any clip plane, enabled or not.
    void setTextClipping(bool on) { text().clipping = on; }

    // Drawing. `primitive` picks the data bound per primitive; in a list it counts on from one segment or
    // triangle to the next. Whatever touches a vertex that is not finite is left out. An index beyond an
    // array throws `std::out_of_range`.

    /// The box and the frame take four vertices: bottom left, bottom right, top left, top right.
    void drawStrings(const std::vector<gui_objects::UTF16String>& lines);
    void drawPoint(unsigned primitive, unsigned a);
    /// For one segment of a longer line, `lengthBefore` gives the pixels up to `a`, so that its dashes fit.
    void drawLine(unsigned primitive, unsigned a, unsigned b, double lengthBefore = 0);
    void drawLineStrip(unsigned primitive, Indices indices);
    void drawLineLoop(unsigned primitive, Indices indices);
    void drawTriangle(unsigned primitive, unsigned a, unsigned b, unsigned c);
    void drawQuad(unsigned primitive, unsigned a, unsigned b, unsigned c, unsigned d);
    void drawStripOrFan(unsigned primitive, Indices indices, renderer::StripKind kind);

    /// These serve any renderer.
    static std::unique_ptr<Colormap> createColormap(std::span<const gui_objects::Color4b> colors) {
        return std::make_unique<Colormap>(colors);
    }
    static std::unique_ptr<Texture> createTexture(std::span<const gui_objects::Color4b> texels, int width,
                                                  int height) {
        return std::make_unique<Texture>(texels, width, height);
    }

private:
    renderer::Attributes& attributes() { return settings_.attributes; }
    renderer::TextSettings& text() { return settings_.text; }

    /// Logs the call, and clips the surface to the viewport and the scissor. False when they leave no room.
    bool beginDraw(const char* operation, std::size_t size);

    gui_objects::Draw2D& surface_;
    io_utils::DebugLogger* logger_;
    renderer::Settings settings_;
    std::optional<gui_objects::Rectangle2i> surfaceClip_;
};

} // namespace kz
