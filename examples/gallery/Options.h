#pragma once

#include "canvas/ZEPHCanvas.h"
#include "scenes/Scenes.h"

#include <filesystem>

namespace gallery {

struct Options {
    enum class Action { Draw, Pick, Show, List, Help };

    Action action = Action::Draw;
    std::vector<const Scene*> scenes;
    std::filesystem::path folder = "out";
    kz::CanvasOptions canvas{.width = width, .height = height};
    kz::CaptureOptions capture;
    bool java = false; ///< painted on a Java canvas
    bool pdf = false;
    Rectangle2i pixel; ///< to pick; without area

    bool isPainted() const { return canvas.mode == gui_objects::scene_server::RenderMode::Painter; }
};

extern const char* const usage;

/// Throws `std::invalid_argument` with a message for the user.
Options parseOptions(std::span<char*> arguments);

} // namespace gallery
