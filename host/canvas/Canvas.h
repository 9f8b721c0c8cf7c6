#pragma once

#include "graphics/Figure.h"
#include "gui_objects/Image.h"
#include "kzcore/Exceptions.h"
#include "kzcore/SceneClient.h"
#include "kzcore/SceneServerProxy.h"

#include <atomic>

namespace kz {

class SceneWalk;

/// Its argument says what the canvas was asked to do.
using CanvasClosedException = KeyedException<"KORVAX:kzcore:Canvas", "CanvasClosed">;
/// Its arguments are the width, the height and what the canvas was asked to do.
using EmptyCanvasException = KeyedException<"KORVAX:kzcore:Canvas", "EmptyCanvas">;

/// A place where a figure is shown: one scene server, and the client that keeps it in step with the figure.
/// Host's thread only. What goes wrong while it draws is reported (see `services::report`), not thrown; a
/// call on a closed canvas throws `CanvasClosedException`.
class Canvas : public WaitingObjectReference {
public:
    struct Hit {
        graphics::primitive::world::SceneNode* node = nullptr; ///< null for a miss
        gui_objects::Point3d point;
    };

    ~Canvas() override;

    /// Sends the server what has changed since the last update. It neither waits nor asks for a frame.
    void update(graphics::Figure& figure);
    /// Waits until the server has done all that was asked of it, and runs the events that came back.
    void finish();

    /// In pixels from the lower left, counted from 0. An empty area stands for the point at its corner.
    /// Throws `EmptyCanvasException` on a canvas without area, and `CanvasClosedException` also when the
    /// canvas closes while the test waits, so that this is never taken for a miss.
    Hit hitTest(const gui_objects::Rectangle2i& area);

    /// These paint the scene without OpenGL, at the canvas's size, and wait for that. A node that cannot be
    /// painted is reported and left out. They throw when no picture came of it, or the file was not written;
    /// on a canvas without area, or one that is or becomes closed, as `hitTest` does.
    gui_objects::Image printToImage();
    /// Replaces the file only with a whole PDF (`services::writeWholeFile`).
    void printToPdf(const std::string& path);

    SceneClient& getClient() { return *client_; }
    /// For further clients to connect to. They must be gone before the canvas is.
    SceneServerFrontEnd& getServer() { return *proxy_->getServer(); }

    /// False once the canvas is closed. Any thread.
    bool isValid() const override { return open_; }

protected:
    Canvas();

    /// Takes the canvas's server and connects the client to it. The sink may be null.
    void open(std::unique_ptr<gui_objects::scene_server::SceneServerProxy> proxy, EventSink* sink);
    void markClosed() { open_ = false; }
    /// Throws `CanvasClosedException` for a canvas that is closed; `doing` completes "it cannot".
    void requireOpen(const char* doing) const;
    /// Destroys the client and the server, which no other thread may be using any more.
    void release();

    gui_objects::scene_server::SceneServerProxy& getProxy() { return *proxy_; }

private:
    template <class Writer, class... Arguments>
    auto print(Arguments... arguments);
    /// Also throws `EmptyCanvasException`.
    void requireArea(const char* doing);

    /// Closing the canvas from another thread is outside the contract, but a wait still reads it meanwhile.
    std::atomic<bool> open_ = false;
    /// The figure's, so that its points are points on a printed page.
    int pixelsPerInch_ = UpdateState::Settings().screenResolution;
    EventSink deafSink_;
    std::unique_ptr<gui_objects::scene_server::SceneServerProxy> proxy_;
    std::unique_ptr<SceneClient> client_;
    std::unique_ptr<SceneWalk> walk_;
};

} // namespace kz
