/*
 * Puts each kind of content into OpenGL buffers and returns a function that only issues the draw
 * calls. A visitor picks the overload for the content; that overload binds a buffer, points a
 * vertex attribute at it, and sets programs, blending, textures and sizes. All this state stays
 * set in the context and the returned functions rely on it, so a context serves one upload. The
 * context must be current both for the upload and for each later draw.
 */
#include "FloorDrawing.h"

#include "cairo/Pixels.h"
#include "vy/Typed.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>

namespace bench {
namespace {

// The absolute value lights both sides alike. With strengths 0.3 and 0.7 and a dot product of
// -0.5, the colour is scaled by 0.3 + 0.35 = 0.65. Normals are used as they come, in world space,
// so toEye has to be a world direction too.
constexpr const char* litVertices = R"(#version 120
uniform vec3 toEye;
uniform vec2 strengths;
void main() {
    gl_Position = gl_ProjectionMatrix * gl_Vertex;
    gl_FrontColor = vec4(gl_Color.rgb * (strengths.x + strengths.y * abs(dot(gl_Normal, toEye))), gl_Color.a);
})";

// The point's square runs from 0 to 1, so its inscribed circle has a squared radius of 0.25. A
// corner gives 0.5 and is dropped, while the middle of an edge gives 0.25 and is kept.
constexpr const char* discFragments = R"(#version 120
void main() {
    vec2 offset = gl_PointCoord - 0.5;
    if (dot(offset, offset) > 0.25)
        discard;
    gl_FragColor = gl_Color;
})";

/// A vertex is a label's anchor; its texture coordinates are a place in the atlas, and an offset in pixels.
constexpr const char* labelVertices = R"(#version 120
uniform vec2 halfView;
void main() {
    vec2 anchor = floor((gl_ProjectionMatrix * gl_Vertex).xy * halfView + 0.5);
    gl_Position = vec4((anchor + gl_MultiTexCoord0.zw) / halfView, 0.0, 1.0);
    gl_TexCoord[0] = vec4(gl_MultiTexCoord0.xy, 0.0, 1.0);
    gl_FrontColor = vec4(0.0, 0.0, 0.0, 1.0);
})";

/// The other stage stays fixed.
GLuint useShader(GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage), program = glCreateProgram();
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    glLinkProgram(program);
    // Compile and link results are not read here. A program that failed to link raises an error at
    // this call, which the check in upload turns into an exception. The program stays in use, so
    // uniforms can be set right after.
    glUseProgram(program);
    return program;
}

/// The buffer stays bound.
template <class Element>
void makeBuffer(GLenum target, std::span<const Element> elements) {
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(target, buffer);
    // OpenGL copies the elements, so the caller may free them. The buffer's name is dropped, and
    // the buffer lives as long as the context.
    glBufferData(target, elements.size_bytes(), elements.data(), GL_STATIC_DRAW);
}

/// Gives the number of vertices.
GLsizei uploadPositions(const ArrayBase& positions) {
    makeBuffer(GL_ARRAY_BUFFER, vy::elements<float>(positions.getPtr()));
    // The null pointer is an offset into the bound buffer. The attribute remembers that buffer, so
    // another one may be bound for the next attribute.
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    glEnableClientState(GL_VERTEX_ARRAY);
    return vyGetN(positions.getPtr());
}

Drawing uploadInBlue(GLenum mode, const ArrayBase& positions) {
    glColor3ub(blue.red, blue.green, blue.blue);
    // The capture's initialiser runs now, once, and not at each draw. The colour set above is
    // context state that the draws inherit.
    return [mode, count = uploadPositions(positions)](const View&) { glDrawArrays(mode, 0, count); };
}

/// One triangle strip in a vertex array object of its own, which stays bound.
class SheetStrip {
public:
    explicit SheetStrip(const Sheet& sheet) {
        glGenVertexArrays(1, &arrays_);
        // The vertex array object records the attribute pointers and the index buffer, so several
        // sheets can exist side by side without overwriting each other's.
        glBindVertexArray(arrays_);
        uploadPositions(sheet.positions);
        makeBuffer(GL_ARRAY_BUFFER, vy::elements<float>(sheet.normals.getPtr()));
        glNormalPointer(GL_FLOAT, 0, nullptr);
        glEnableClientState(GL_NORMAL_ARRAY);

        std::vector<GLuint> indices;
        // Each of the side - 1 rows takes two indices for each column and two repeats. A side of 3
        // gives 0 0 3 1 4 2 5 5, then 3 3 6 4 7 5 8 8: 16 in all, which is 2 * 4 * 2.
        indices.reserve(2 * (sheet.side + 1) * (sheet.side - 1));
        for (GLuint first = 0; first < sheet.side * (sheet.side - 1); first += sheet.side) {
            // The repeated ends join the rows with triangles that have no area.
            indices.push_back(first);
            for (GLuint vertex = first; vertex < first + sheet.side; ++vertex) {
                indices.push_back(vertex);
                indices.push_back(vertex + sheet.side);
            }
            indices.push_back(indices.back());
        }
        makeBuffer<GLuint>(GL_ELEMENT_ARRAY_BUFFER, indices);
        count_ = indices.size();
    }

    void draw() const {
        glBindVertexArray(arrays_);
        glDrawElements(GL_TRIANGLE_STRIP, count_, GL_UNSIGNED_INT, nullptr);
    }

private:
    GLuint arrays_ = 0;
    GLsizei count_ = 0;
};

// Owns the lighting program. The member's initialiser leaves the program in use, which the
// constructor's glUniform call needs; follow likewise sets the program that is in use at that
// moment. Copies share the one program.
class Headlight {
public:
    Headlight() { glUniform2f(glGetUniformLocation(program_, "strengths"), ambient, diffuse); }

    void follow(const View& view) const {
        const Vector3d toEye = view.getDirectionToEye();
        glUniform3f(glGetUniformLocation(program_, "toEye"), toEye.x, toEye.y, toEye.z);
    }

private:
    GLuint program_ = useShader(GL_VERTEX_SHADER, litVertices);
};

void blend() {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
}

/// One cell for each label, row by row from the top.
struct Atlas {
    // A row of the atlas is 25 * 40 = 1000 bytes, a multiple of 4, so cairo adds no padding and
    // OpenGL can read the rows as they lie.
    static constexpr int cellWidth = 40, cellHeight = 14, baseline = 11, columns = 25;
    int rows;

    // Label 27 is in column 2 of row 1, so its corner is (80, 14).
    static std::pair<int, int> getCorner(int label) {
        return {label % columns * cellWidth, label / columns * cellHeight};
    }
};

Atlas uploadAtlas(const std::vector<std::string>& strings) {
    // Rounds up: 1000 strings give 999 / 25 + 1 = 40 rows, and 1001 give 41.
    const Atlas atlas{static_cast<int>(strings.size() - 1) / Atlas::columns + 1};
    const int pixelsWide = Atlas::columns * Atlas::cellWidth, pixelsHigh = atlas.rows * Atlas::cellHeight;
    const gui_objects::CairoSurface surface(
        cairo_image_surface_create(CAIRO_FORMAT_A8, pixelsWide, pixelsHigh), cairo_surface_destroy);
    cairo_t* cr = cairo_create(surface.get());
    cairo_select_font_face(cr, Labels::family, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, Labels::fontSize);
    for (std::size_t i = 0; i < strings.size(); ++i) {
        cairo_text_extents_t extents;
        cairo_text_extents(cr, strings[i].c_str(), &extents);
        const auto [x, y] = Atlas::getCorner(i);
        // Centres the text in its cell by its advance width.
        cairo_move_to(cr, x + (Atlas::cellWidth - extents.x_advance) / 2, y + Atlas::baseline);
        cairo_show_text(cr, strings[i].c_str());
    }
    cairo_destroy(cr);
    // Cairo may still hold back drawing, so it is flushed before the pixels are read directly.
    cairo_surface_flush(surface.get());

    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA8, pixelsWide, pixelsHigh, 0, GL_ALPHA, GL_UNSIGNED_BYTE,
                 cairo_image_surface_get_data(surface.get()));
    // The default minifying filter wants mipmaps, and only level 0 exists. Nearest is enough, as
    // the labels are placed on whole pixels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glEnable(GL_TEXTURE_2D);
    return atlas;
}

struct Uploader {
    Drawing operator()(const Nothing&) const {
        // A callable that does nothing, not an empty function, because the floor calls it for each
        // frame.
        return [](const View&) {};
    }

    /// Only ever printed.
    Drawing operator()(const Mosaic&) const { return {}; }

    Drawing operator()(const Strip& strip) const {
        glLineWidth(strip.lineWidth);
        return uploadInBlue(GL_LINE_STRIP, strip.positions);
    }

    Drawing operator()(const Siblings& siblings) const {
        // One strip covers the same segments that the host draws as separate lines.
        return uploadInBlue(GL_LINE_STRIP, siblings.positions);
    }

    Drawing operator()(const Discs& discs) const {
        useShader(GL_FRAGMENT_SHADER, discFragments);
        // Without point sprites gl_PointCoord would not vary over the point.
        glEnable(GL_POINT_SPRITE);
        glPointSize(Discs::diameter);
        return uploadInBlue(GL_POINTS, discs.positions);
    }

    Drawing operator()(const Squares& squares) const {
        glEnable(GL_POINT_SPRITE);
        glPointSize(Squares::side);
        makeBuffer(GL_ARRAY_BUFFER, vy::elements<std::uint8_t>(squares.colors.getPtr()));
        glColorPointer(4, GL_UNSIGNED_BYTE, 0, nullptr);
        glEnableClientState(GL_COLOR_ARRAY);
        return
            [count = uploadPositions(squares.positions)](const View&) { glDrawArrays(GL_POINTS, 0, count); };
    }

    Drawing operator()(const Labels& labels) const {
        const Atlas atlas = uploadAtlas(labels.strings);
        const std::span<const float> anchors = vy::elements<float>(labels.positions.getPtr());
        std::vector<float> positions, texCoords;
        for (std::size_t i = 0; i < labels.strings.size(); ++i) {
            const auto [left, top] = Atlas::getCorner(i);
            for (const auto& [u, v] : {std::pair(0.f, 0.f), {1, 0}, {1, 1}, {0, 1}}) {
                positions.insert(positions.end(), {anchors[3 * i], anchors[3 * i + 1]});
                // Place in the atlas, then offset from the anchor in pixels. For label 27 of 1000,
                // the corner u = 1, v = 0 gives (3 / 25, 1 / 40) and an offset of (20, 7). Texture
                // rows run downwards and clip space upwards, so v counts the other way in the
                // offset.
                texCoords.insert(texCoords.end(),
                                 {(1.f * left / Atlas::cellWidth + u) / Atlas::columns,
                                  (1.f * top / Atlas::cellHeight + v) / atlas.rows,
                                  (u - 0.5f) * Atlas::cellWidth, (0.5f - v) * Atlas::cellHeight});
            }
        }
        makeBuffer<float>(GL_ARRAY_BUFFER, positions);
        glVertexPointer(2, GL_FLOAT, 0, nullptr);
        glEnableClientState(GL_VERTEX_ARRAY);
        makeBuffer<float>(GL_ARRAY_BUFFER, texCoords);
        glTexCoordPointer(4, GL_FLOAT, 0, nullptr);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);

        const GLuint program = useShader(GL_VERTEX_SHADER, labelVertices);
        // Lets the shader turn clip units into pixels, round the anchor to a whole one, and turn
        // the sum back.
        glUniform2f(glGetUniformLocation(program, "halfView"), width / 2.f, height / 2.f);
        blend();
        return [count = 4 * labels.strings.size()](const View&) { glDrawArrays(GL_QUADS, 0, count); };
    }

    Drawing operator()(const Surface& surface) const {
        const SheetStrip strip(surface.sheet);
        // The strip's vertex array object is still bound, so the colour pointer is recorded in it.
        makeBuffer(GL_ARRAY_BUFFER, vy::elements<std::uint8_t>(surface.sheet.colors.getPtr()));
        glColorPointer(4, GL_UNSIGNED_BYTE, 0, nullptr);
        glEnableClientState(GL_COLOR_ARRAY);
        glEnable(GL_DEPTH_TEST);
        return [strip, light = Headlight()](const View& view) {
            light.follow(view);
            strip.draw();
        };
    }

    /// As many passes as peeling takes, but unsorted, and so thin that together they cover as much as one.
    Drawing operator()(const Glass& glass) const {
        // Builds a vertex array object from each pane's sheet. They have no colour array, so
        // glColor4d colours a whole pane.
        std::vector<std::pair<SheetStrip, gui_objects::Color4d>> panes(glass.panes.begin(),
                                                                       glass.panes.end());
        // Repeated n times, this opacity lets through as much light as one pass at the full one.
        // With 0.5 and 4 layers it is about 0.16, and 0.84 to the fourth power is 0.5 again.
        const double opacity = 1 - std::pow(1 - Glass::opacity, 1.0 / Glass::numLayers);
        blend();
        // Copying the panes copies OpenGL names only, not the buffers.
        return [panes, opacity, light = Headlight()](const View& view) {
            light.follow(view);
            for (int pass = 0; pass < Glass::numLayers; ++pass) {
                for (const auto& [strip, color] : panes) {
                    glColor4d(color.red, color.green, color.blue, opacity);
                    strip.draw();
                }
            }
        };
    }
};

} // namespace

Drawing upload(const Content& content) {
    Drawing drawing = std::visit(Uploader(), content);
    // An error flag stays set until it is read, so one check at the end covers the whole upload.
    if (glGetError() != GL_NO_ERROR)
        throw std::runtime_error("OpenGL refused the floor's buffers or shaders");
    return drawing;
}

} // namespace bench
