/*
 * Answers what lies under a pixel, once or live in a window. Both entry points build the scene
 * into a figure and bring a canvas up to date with it; pick then makes a single hit test, while
 * showInWindow alternates between redrawing and processing events. In the window the sink connects
 * the two: event callbacks set its flags, and the loop reads them.
 */
#include "Interaction.h"

#include "services/EventPump.h"

#include <iostream>
#include <utility>

namespace gallery {
namespace {

const char* describe(const SceneNode* node) {
    return node && node->getDescription() ? node->getDescription() : "an object without a description";
}

const char* describe(const ombix::COSInterfacePtr& object) {
    return describe(ombix::getPart<SceneNode>(object));
}

class PrintingSink final : public kz::EventSink {
public:
    bool dismissed = false;
    bool outOfDate = true;

private:
    void sceneNodeHit(const ombix::COSInterfacePtr& object, const Point3d& point,
                      const UI_EventRecord&) override {
        std::cout << "hit " << describe(object) << " at " << point << std::endl;
    }
    void sceneNodeEnter(const ombix::COSInterfacePtr& object) override {
        std::cout << "enter " << describe(object) << std::endl;
    }
    void sceneNodeExit(const ombix::COSInterfacePtr& object) override {
        std::cout << "exit " << describe(object) << std::endl;
    }
    void keyDown(const UI_EventRecord& record) override {
        // Or-ing keeps the flag set when another key follows Escape before the loop looks at it
        // again.
        dismissed |= record.getKey() == UI_EventRecord::escapeKey;
    }
    void resized(const Rectangle2i&) override { outOfDate = true; }
};

} // namespace

void pick(const Scene& scene, const Options& options) {
    Figure figure;
    scene.build(figure);
    kz::ZEPHCanvas canvas(options.canvas);
    canvas.update(figure);

    if (const kz::Canvas::Hit hit = canvas.hitTest(options.pixel); hit.node)
        std::cout << describe(hit.node) << " at " << hit.point << std::endl;
    else
        std::cout << "nothing" << std::endl;
}

void showInWindow(const Scene& scene, const Options& options) {
    Figure figure;
    scene.build(figure);

    // Declared before the canvas, which is given its address, so that it is destroyed after it.
    PrintingSink sink;
    kz::CanvasOptions inWindow = options.canvas;
    inWindow.surface = kz::Surface::Window;
    inWindow.title = scene.name;
    inWindow.sink = &sink;
    kz::ZEPHCanvas canvas(inWindow);
    canvas.getClient().setEnterExitEnabled(true);

    while (canvas.isValid() && !sink.dismissed) {
        // The flag starts true, so the first pass draws. It is cleared before the update, so a
        // resize reported during the drawing asks for another pass instead of being lost.
        if (std::exchange(sink.outOfDate, false)) {
            canvas.update(figure);
            canvas.getClient().causeExpose();
        } else {
            svWS_ProcessPendingEvents(svWS_NO_LIMIT, svWS_NO_LIMIT, true);
        }
    }
}

} // namespace gallery
