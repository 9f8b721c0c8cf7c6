#pragma once

#include "Workloads.h"
#include "gui_objects/Image.h"

namespace bench {

/// One way to do the work. A new one has a context and has drawn an empty frame.
class Contender {
public:
    virtual ~Contender() = default;

    /// From the arrays to a scene. The content must outlive the contender.
    virtual void load(const Content& content) = 0;

    /// Returns when the pixels are finished.
    virtual void draw(const View& view) = 0;
    /// The front-most hit at the centre of the view.
    virtual std::optional<Point3d> pick(const View& view) = 0;
    /// The share of a print that is not timed.
    virtual void preparePrint(const Content&, const View&) {}
    /// Returns when the PDF is closed.
    virtual void print(const View& view, const std::string& path) = 0;

    /// The picture of the last `draw`.
    virtual gui_objects::Image capture() = 0;
};

/// Does what a host does: scene objects, the loaded module, a client, and a canvas with its own thread.
std::unique_ptr<Contender> createHost();

/// Hand-written OpenGL and cairo: no scene graph, no second thread, no culling.
std::unique_ptr<Contender> createFloor();

} // namespace bench
