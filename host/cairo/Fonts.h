#pragma once

#include "gui_objects/Font.h"

using cairo_t = struct _cairo;

namespace kz {

/// The fonts installed on the system, through Pango. A name that none has gets the nearest match, and a
/// character that the font lacks comes from another. The factory lives as long as the process.
gui_objects::font::FontFactory& GetZEPHFontFactoryInstance();

} // namespace kz

namespace gui_objects::font {

/// Paints the text, with its colour, alignment and rotation, anchored at (x, y). User space must be in the
/// handler's pixels, y down. An image surface gets the pixels that `TextHandler::render` gives, at the
/// nearest pixel corner; any other gets real glyphs at the very point. The text of another font library comes
/// as its image. The clip applies, the current path is lost, and the rest of cairo's state stays.
void showText(cairo_t* cr, const TextHandler& text, double x, double y);

} // namespace gui_objects::font
