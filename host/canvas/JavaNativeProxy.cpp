// The native methods of the Java class `NativeProxy`, which Java finds by their names. The two pointers that
// each begins with are JNI's environment and class.

#include "canvas/Work.h"
#include "java/javlink/Instance.h"
#include "java/jdraw/JavaDraw2D.h"
#include "kzcore/SceneServerProxy.h"

namespace {

using gui_objects::scene_server::SceneServerProxy;
using Handle = std::int64_t;

/// No exception may unwind into Java, so it goes to a client instead.
void withProxy(Handle handle, const auto& work, int clientId = kz::primaryClientId) noexcept {
    SceneServerProxy& proxy = *javlink::fromHandle<SceneServerProxy>(handle);
    try {
        work(proxy);
    } catch (...) {
        kz::sendCurrentException(*proxy.getServer(), clientId);
    }
}

} // namespace

#define NATIVE_PROXY(method, ...) Java_com_orvanta_kz_peer_NativeProxy_##method(void*, void*, __VA_ARGS__)

extern "C" {

void NATIVE_PROXY(executeCommand, Handle handle, int clientId, Handle commandHandle) {
    // It dies after its failure is sent, since that ends the wait for it.
    const std::unique_ptr<kz::Command> command(javlink::fromHandle<kz::Command>(commandHandle));
    withProxy(
        handle, [&](SceneServerProxy& proxy) { proxy.executeCommand(clientId, *command); }, clientId);
}

void NATIVE_PROXY(destroyCommand, Handle commandHandle) {
    delete javlink::fromHandle<kz::Command>(commandHandle);
}

void NATIVE_PROXY(resize, Handle handle, int width, int height) {
    withProxy(handle, [&](SceneServerProxy& proxy) { proxy.resize(0, 0, width, height); });
}

void NATIVE_PROXY(paint, Handle handle, javlink::Object* graphics, int width, int height) {
    withProxy(handle, [&](SceneServerProxy& proxy) {
        jdraw::JavaDraw2D surface(graphics, width, height);
        proxy.beginFrame();
        proxy.paint(surface, true);
        proxy.endFrame();
    });
}

std::int64_t NATIVE_PROXY(hitTest, Handle handle, int x, int y) {
    gui_objects::HitTestResult result;
    withProxy(handle, [&](SceneServerProxy& proxy) { result = proxy.hitTest(x, y); });
    return result.getNumHits() > 0 ? result.getHit(0).getValue() : 0;
}

void NATIVE_PROXY(notifyCrossing, Handle handle, std::int64_t sceneNodeId, std::uint8_t entered) {
    withProxy(handle, [&, node = gui_objects::Cookie(sceneNodeId)](SceneServerProxy& proxy) {
        entered ? proxy.notifySceneNodeEnter(node) : proxy.notifySceneNodeExit(node);
    });
}

void NATIVE_PROXY(runReporting, Handle handle, javlink::Object* job) {
    withProxy(handle, [&](SceneServerProxy&) { javlink::callMethod(job, "run", "(J)V", {handle}); });
}

void NATIVE_PROXY(computeTextBounds, Handle handle) {
    withProxy(handle, [](SceneServerProxy& proxy) {
        kz::postWorkAndWait(*proxy.getServer(), [&] { proxy.computeTextLogicalBounds(); });
    });
}

} // extern "C"
