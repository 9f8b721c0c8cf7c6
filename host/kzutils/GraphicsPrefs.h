#pragma once

namespace kzutils {

/// The user's process-wide graphics preferences. Any thread.
class GraphicsPrefs {
public:
    enum Pref {
        AlignVertexCenters = 0, ///< 1 (default): thin lines may be snapped to pixel centres
        DepthPeeling = 1,       ///< 1 (default): transparency may be drawn by depth peeling
        WideLineStrips = 2,     ///< 1 (default): wide lines may be drawn as triangle strips
        ChunkBytes = 3, ///< the vertex bytes of one geometry chunk; 0 (default) leaves it to the renderer
    };

    static int getPref(Pref pref);
    static void setPref(Pref pref, int value);
};

} // namespace kzutils
