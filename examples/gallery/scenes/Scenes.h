#pragma once

#include "graphics/Scene.h"

#include <span>
#include <string_view>

namespace gallery {

using namespace graphics::scene;

/// The size of the canvas that every scene is made for.
inline constexpr int width = 800;
inline constexpr int height = 600;

struct Scene {
    std::string_view name;
    std::string_view summary;
    void (*build)(Figure& figure);
};

/// What the model scene shows; at first a knot that comes with the gallery.
extern std::string modelFile;
/// A cube whose faces show a picture of RGB bytes, as most textured OBJ files do (`--model` takes it).
extern const std::string texturedModelFile;

std::span<const Scene> allScenes();
/// Null for an unknown name.
const Scene* findScene(std::string_view name);

void buildEmpty(Figure& figure);
void buildGlass(Figure& figure);
void buildSurface(Figure& figure);
void buildPolygons(Figure& figure);
void buildImage(Figure& figure);
void buildZoom(Figure& figure);
void buildLines(Figure& figure);
void buildMarkers(Figure& figure);
void buildText(Figure& figure);
void buildChart(Figure& figure);
void buildModel(Figure& figure);
void buildVolume(Figure& figure);

} // namespace gallery
