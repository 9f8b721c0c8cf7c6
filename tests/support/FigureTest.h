#pragma once

#include "canvas/ZEPHCanvas.h"
#include "graphics/Scene.h"
#include "kzutils/GraphicsPrefs.h"
#include "support/Pictures.h"
#include "support/Reports.h"

namespace test {

/// A white figure on a real canvas, through the loaded module. One point is one pixel.
class FigureTest : public testing::Test {
protected:
    FigureTest();

    /// Opens at the first call, with `options`.
    kz::ZEPHCanvas& canvas();
    kz::SceneClient& client() { return canvas().getClient(); }

    /// A camera whose x and y are the canvas's pixels, and which sees z from 100 (nearest) to -100.
    graphics::scene::Camera& addPixelCamera();

    /// Updates the canvas from the figure and takes its picture.
    gui_objects::Image draw(const kz::CaptureOptions& how = {});

    kz::CanvasOptions options{.width = 100, .height = 100};
    graphics::Figure figure;

private:
    std::unique_ptr<kz::ZEPHCanvas> canvas_;
};

/// Appends a level rectangle of one colour, with its front towards +z.
graphics::scene::Quadrilateral& addRectangle(graphics::scene::ParentNode& parent,
                                             const gui_objects::Rectangle2d& area, gui_objects::Color4b color,
                                             double z = 0);

/// Sets a graphics preference while it lives.
class ScopedPreference {
public:
    ScopedPreference(kzutils::GraphicsPrefs::Pref pref, int value)
        : pref_(pref), former_(kzutils::GraphicsPrefs::getPref(pref)) {
        kzutils::GraphicsPrefs::setPref(pref, value);
    }
    ~ScopedPreference() { kzutils::GraphicsPrefs::setPref(pref_, former_); }

private:
    kzutils::GraphicsPrefs::Pref pref_;
    int former_;
};

} // namespace test
