#pragma once

#include <pango/pangocairo.h>

#include <memory>
#include <mutex>

namespace gui_objects::font {

/// Pango's objects belong to one thread at a time, and all of ours hang on one font map. (Its default maps
/// are one to a thread, but a font outlives its thread and visits others.) Hold this for every call.
std::unique_lock<std::recursive_mutex> lockPango();

template <auto Release>
struct PangoReleaser {
    void operator()(auto* object) const {
        const auto lock = lockPango();
        Release(object);
    }
};
/// May die on any thread.
template <class Object, auto Release = g_object_unref>
using PangoPtr = std::unique_ptr<Object, PangoReleaser<Release>>;

/// Every text is shaped at this size, without rounding, and then scaled. So it has the same proportions on
/// the screen and in print.
inline constexpr int shapingSize = 128;

/// An empty layout in this font. Needs the lock.
PangoPtr<PangoLayout> createLayout(const PangoFontDescription& font, bool smoothing);

/// From Pango's units at the shaping size to fractions of the font's size.
constexpr double toEms(int units) {
    return static_cast<double>(units) / (PANGO_SCALE * shapingSize);
}

} // namespace gui_objects::font
