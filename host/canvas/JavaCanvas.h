#pragma once

#include "canvas/Canvas.h"
#include "java/javlink/Environment.h"

namespace kz {

/// A canvas in the Java virtual machine. Its commands run on a Java thread, and it paints with Java 2D,
/// never with OpenGL, whatever its render mode.
class JavaCanvas : public Canvas {
public:
    /// Returns once the first frame is painted. Throws a `MsgException` when Java is not to be had. The sink,
    /// if any, learns of the pointer's entries and exits.
    JavaCanvas(int width, int height, EventSink* sink = nullptr);
    ~JavaCanvas() override;

    /// Paints the scene and fetches it as the client's image data. The picture is empty when that failed.
    gui_objects::Image capture();

    /// These wait until they are done, and run the events that came back. Figures follow a new size at their
    /// next `update`.
    void resize(int width, int height);
    /// To a pixel counted from the lower left.
    void movePointer(int x, int y);

    /// Ends the rendering thread. Commands that it has not run, and all later ones, are dropped.
    void close();

    /// Its `JavaSceneServerPeer`, which lasts as long as the canvas.
    javlink::Object* getPeer() { return peer_; }

private:
    javlink::Object* peer_ = nullptr;
};

} // namespace kz
