#pragma once

#include "graphics/Scene.h"

#include <span>
#include <variant>

namespace bench {

using namespace graphics::scene;

inline constexpr int width = 1280, height = 720;
inline constexpr Color4b white{255, 255, 255};
inline constexpr Color4b blue = gui_objects::asColor4b({0.1, 0.3, 0.8});
/// A lit colour is scaled by ambient + diffuse * |normal · view direction|.
inline constexpr double ambient = 0.2, diffuse = 0.8;
/// In pixels on each side of the view's centre.
inline constexpr int pickTolerance = 3;

/// An orthographic camera.
struct View {
    Point3d eye;
    Point3d target;
    Vector3d up;

    static Matrix4x4d getProjection();
    Matrix4x4d getMatrix() const { return Matrix4x4d::createLookAt(eye, target, up); }
    Matrix4x4d getWorldToClip() const { return getProjection() * getMatrix(); }
    Vector3d getDirectionToEye() const { return gui_objects::normalized(eye - target); }
};

// What is drawn. The data lies in host arrays, which the library and the floor both read in place.

struct Nothing {};

struct Strip {
    ArrayBase positions;
    double lineWidth = 1;
};

/// Each two neighbouring positions are a line, and a scene object, of their own.
struct Siblings {
    ArrayBase positions;
};

struct Discs {
    static constexpr double diameter = 7;
    ArrayBase positions;
};

/// Outlined in black, each filled in a colour of its own.
struct Squares {
    static constexpr double side = 7, outline = 1;
    ArrayBase positions;
    ArrayBase colors;
};

struct Labels {
    static constexpr const char* family = "DejaVu Sans";
    static constexpr float fontSize = 12;
    ArrayBase positions;
    std::vector<std::string> strings;
};

/// A square grid of vertices, row by row.
struct Sheet {
    std::uint32_t side = 0;
    ArrayBase positions;
    ArrayBase normals;
    ArrayBase colors;

    /// Counted from 0 and going around it, the lowest first.
    std::array<std::uint32_t, 4> getCorners(std::uint32_t quad) const;
    std::uint32_t getNumQuads() const { return (side - 1) * (side - 1); }
};

/// Lit, with the colours interpolated.
struct Surface {
    Sheet sheet;
};

/// Lit, translucent sheets of one colour each that run through one another.
struct Glass {
    static constexpr double opacity = 0.5;
    static constexpr int numLayers = 6; ///< the library's default
    std::vector<std::pair<Sheet, gui_objects::Color4d>> panes;
};

/// Unlit quads, each in the colour of its first corner.
struct Mosaic {
    Sheet sheet;
};

using Content = std::variant<Nothing, Strip, Siblings, Discs, Squares, Labels, Surface, Glass, Mosaic>;

/// What is timed in each frame.
enum class Task { Draw, Pick, Print };

struct Workload {
    std::string_view name;
    Task task;
    View (*getView)(int frame);
    /// With about `factor` times the usual number of vertices.
    Content (*makeContent)(double factor);
};

std::span<const Workload> allWorkloads();

} // namespace bench
