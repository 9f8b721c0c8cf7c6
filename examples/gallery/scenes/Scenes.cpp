/*
 * Holds the table that ties each scene's name and summary to the function that builds it, and
 * looks scenes up in it by name. A new scene needs an entry here to be found.
 */
#include "scenes/Scenes.h"

#include <algorithm>

namespace gallery {

std::span<const Scene> allScenes() {
    // Static, because the returned span and the pointers from findScene refer to this array and
    // must outlive the call.
    static constexpr Scene scenes[] = {
        {"empty", "nothing but the server's default colour", buildEmpty},
        {"surface", "a lit, colormapped surface in a clip box, in perspective", buildSurface},
        {"polygons", "concave and self-crossing outlines, colour bindings, points, culling, layers",
         buildPolygons},
        {"image", "one picture as a texture and as a pixmap", buildImage},
        {"zoom", "shaded triangles that reach a million times past the view", buildZoom},
        {"lines", "styles, widths, joins, caps, loops, colours and clipping", buildLines},
        {"markers", "every shape, colours, dots, a composite marker and clipping", buildMarkers},
        {"text", "alignments, rotations, fonts, scripts and boxes", buildText},
        {"chart", "a complete chart: axes, labels, three series and a legend", buildChart},
        {"glass", "translucent panes that cross around an opaque body, with all three layers", buildGlass},
        {"model", "a lit model from a file, framed by its bounding volume", buildModel},
        {"volume", "a block of data under a transfer function", buildVolume},
    };
    return scenes;
}

const Scene* findScene(std::string_view name) {
    // The match is exact, including case. Each call to allScenes views the same array, so
    // iterators from separate calls may be compared.
    const auto found = std::ranges::find(allScenes(), name, &Scene::name);
    return found != allScenes().end() ? &*found : nullptr;
}

} // namespace gallery
