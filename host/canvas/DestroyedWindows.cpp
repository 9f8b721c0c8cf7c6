#include "canvas/DestroyedWindows.h"

#include <GLFW/glfw3.h>

#include <map>
#include <mutex>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>
// Last, for its macros.
#include <X11/Xlibint.h>

namespace kz::destroyed_windows {
namespace {

using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);
using ErrorHandler = int (*)(Display*, XErrorEvent*);

/// Of GLFW's windows that have not been destroyed by GLFW, whether another program has destroyed them.
std::map<XID, bool> watched;
std::mutex mutex;
WireToEvent convertDestroyNotify = nullptr;
ErrorHandler formerErrorHandler = nullptr;

/// With the lock held.
bool wasDestroyed(XID window) {
    const auto found = watched.find(window);
    return found != watched.end() && found->second;
}

/// Runs on whatever thread reads the connection.
Bool noteDestruction(Display* display, XEvent* event, xEvent* wire) {
    const Bool converted = convertDestroyNotify(display, event, wire);
    const std::lock_guard lock(mutex);
    if (const auto found = watched.find(event->xdestroywindow.window); found != watched.end())
        found->second = true;
    return converted;
}

/// Drawing into a window that is gone, or asking about it, is an error that by default ends the process.
int passOverErrorsOfDestroyedWindows(Display* display, XErrorEvent* error) {
    bool isAboutDestroyedWindow = false;
    {
        const std::lock_guard lock(mutex);
        isAboutDestroyedWindow = wasDestroyed(error->resourceid);
    }
    return isAboutDestroyedWindow ? 0 : formerErrorHandler(display, error);
}

int passOverAllErrors(Display*, XErrorEvent*) {
    return 0;
}

} // namespace

void listen() {
    if (Display* display = glfwGetX11Display()) {
        convertDestroyNotify = XESetWireToEvent(display, DestroyNotify, noteDestruction);
        formerErrorHandler = XSetErrorHandler(passOverErrorsOfDestroyedWindows);
    }
}

void watch(GLFWwindow* window) {
    const std::lock_guard lock(mutex);
    if (const XID handle = glfwGetX11Window(window))
        watched[handle] = false;
}

bool isDestroyed(GLFWwindow* window) {
    const std::lock_guard lock(mutex);
    return wasDestroyed(glfwGetX11Window(window));
}

void destroy(GLFWwindow* window) {
    Display* display = glfwGetX11Display();
    bool isGone = false;
    if (display) {
        const std::lock_guard lock(mutex);
        const auto found = watched.find(glfwGetX11Window(window));
        if (found != watched.end()) {
            isGone = found->second;
            watched.erase(found);
        }
    }
    if (!isGone)
        return glfwDestroyWindow(window);
    // GLFW frees the window's resources on the display too, and each of them is gone with it.
    const ErrorHandler former = XSetErrorHandler(passOverAllErrors);
    glfwDestroyWindow(window);
    XSync(display, False);
    XSetErrorHandler(former);
}

} // namespace kz::destroyed_windows
