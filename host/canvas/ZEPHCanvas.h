#pragma once

#include "canvas/Canvas.h"
#include "gui_objects/Image.h"
#include "kzcore/Exceptions.h"

#include <functional>

namespace kz {

class Window;
class ZEPHPeer;

enum class Surface {
    Offscreen,   ///< needs no display
    Framebuffer, ///< likewise, but the server finds a framebuffer object bound
    Window,      ///< the host's thread must be the main one, and pump events
};

struct CanvasOptions {
    int width = 560;
    int height = 420;
    int samples = 0;           ///< of each pixel; 0 and 1 mean no multisampling
    EventSink* sink = nullptr; ///< receives the user's input
    /// The painter needs no OpenGL. The client's `setRenderMode` changes it later.
    gui_objects::scene_server::RenderMode mode = gui_objects::scene_server::RenderMode::OpenGL;
    Surface surface = Surface::Offscreen;
    std::string title = "Figure"; ///< of a window
};

/// Its arguments are the width, the height and the longest side that a canvas can have.
using CanvasSizeException = KeyedException<"KORVAX:kzcore:Canvas", "InvalidSize">;
/// Its argument is the scale.
using InvalidScaleException = KeyedException<"KORVAX:kzcore:Canvas", "InvalidScale">;
/// Its arguments are the scale, the width and the height of the picture, and the least and the greatest
/// scale.
using ScaleOutOfRangeException = KeyedException<"KORVAX:kzcore:Canvas", "ScaleOutOfRange">;
/// Its arguments are the tile, its border, the longest side of a surface and the largest tile.
using InvalidTileException = KeyedException<"KORVAX:kzcore:Canvas", "InvalidTile">;

/// How a picture is taken. The painter knows only the defaults, and reports anything else.
struct CaptureOptions {
    /// The picture is this many times as large as the canvas, and is drawn in tiles when the largest surface
    /// cannot hold it.
    double scale = 1;
    /// Drawn in square tiles of this many pixels, each with a border that is cut off, and assembled; 0 for
    /// one piece, or for tiles as large as the surface allows.
    int tile = 0;
    bool flip = false; ///< drawn upside down, as some surfaces need it, and turned upright again

    friend bool operator==(const CaptureOptions&, const CaptureOptions&) = default;
};

/// The graphics core's own canvas: an OpenGL context with a rendering thread and a command queue.
class ZEPHCanvas : public Canvas {
public:
    enum class Restart {
        SameContext, ///< the server frees its OpenGL objects and makes them again
        NewContext,  ///< the context is destroyed with all it holds, and another one made; a window too
    };

    /// Returns once the first frame is drawn. Throws a `MsgException` when there is no OpenGL to be had, and
    /// `CanvasSizeException` for a size that no surface can hold.
    explicit ZEPHCanvas(const CanvasOptions& options = {});
    ~ZEPHCanvas() override;

    /// Draws a frame and reads it back. Options that cannot be met are refused before anything is drawn, by
    /// `InvalidScaleException`, `ScaleOutOfRangeException` or `InvalidTileException`. The picture is empty
    /// when the canvas is, or when drawing failed.
    gui_objects::Image capture(const CaptureOptions& options = {});

    /// These wait until they are done, and run the events that came back. Figures follow a new size at their
    /// next `update`.
    void drawFrame();
    /// Throws `CanvasSizeException` for a size that no surface can hold, and keeps the former one.
    void resize(int width, int height);
    void restart(Restart kind);
    /// Runs the work on the rendering thread, between two commands, with the context current.
    void runOnRenderingThread(std::function<void(gui_objects::scene_server::SceneServerProxy&)> work);

    /// Ends the rendering thread. Commands that it has not run, and all later ones, are dropped.
    /// A user who closes the window does the same.
    void close();

private:
    class WindowListener;

    void replaceContext();
    /// Throws here the `MsgException` that the work throws there.
    void askRenderingThread(const std::function<void()>& work);

    CanvasOptions options_;
    std::unique_ptr<ZEPHPeer> peer_;
    std::shared_ptr<WindowListener> listener_;
    std::unique_ptr<Window> window_;
};

} // namespace kz
