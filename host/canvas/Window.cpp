/*
 * Wraps GLFW windows and turns their callbacks into input records for a listener. One shared
 * source waits for events on behalf of the event pump; the callbacks run during that wait and find
 * their window through GLFW's user pointer. A key press is held back until its character arrives
 * or something else happens, so every other notice to the listener first passes through the step
 * that hands over a held key. The OpenGL context is made together with the window but used through
 * a separate object on the rendering thread.
 */
#include "canvas/Window.h"

#include "canvas/DestroyedWindows.h"
#include "services/EventPump.h"

#include <GLFW/glfw3.h>

#include <cmath>
#include <set>
#include <utility>

namespace kz {
namespace {

// Key numbers go into the records untranslated, so the two constants have to agree.
static_assert(UI_EventRecord::escapeKey == GLFW_KEY_ESCAPE);

// GLFW keeps the last error for each thread, so this must run on the thread whose call failed.
[[noreturn]] void throwLastError() {
    const char* description = nullptr;
    glfwGetError(&description);
    throw WindowUnavailableException(description ? description : "the window system gives no reason");
}

Window& ownerOf(GLFWwindow* handle) {
    return *static_cast<Window*>(glfwGetWindowUserPointer(handle));
}

/// GLFW tells the modifiers with buttons and keys, but not with motion.
int readModifiers(GLFWwindow* handle) {
    const auto bitIf = [handle](int left, int right, int bit) {
        return glfwGetKey(handle, left) == GLFW_PRESS || glfwGetKey(handle, right) == GLFW_PRESS ? bit : 0;
    };
    return bitIf(GLFW_KEY_LEFT_SHIFT, GLFW_KEY_RIGHT_SHIFT, GLFW_MOD_SHIFT) |
           bitIf(GLFW_KEY_LEFT_CONTROL, GLFW_KEY_RIGHT_CONTROL, GLFW_MOD_CONTROL) |
           bitIf(GLFW_KEY_LEFT_ALT, GLFW_KEY_RIGHT_ALT, GLFW_MOD_ALT) |
           bitIf(GLFW_KEY_LEFT_SUPER, GLFW_KEY_RIGHT_SUPER, GLFW_MOD_SUPER);
}

// Borrows the context that GLFW made with the window: construction makes it current on the calling
// thread, and destruction detaches it without destroying it. Only then may the window go.
class WindowContext final : public GLContext {
public:
    explicit WindowContext(GLFWwindow* handle) : handle_(handle) {
        glfwMakeContextCurrent(handle);
        if (glfwGetCurrentContext() != handle)
            throwLastError();
    }
    ~WindowContext() override { glfwMakeContextCurrent(nullptr); }

    void setSize(int, int) override {}

    void present() override {
        glfwSwapBuffers(handle_);
        // Drawing shares the connection to the display, and may have read input without waking anybody.
        glfwPostEmptyEvent();
    }

private:
    GLFWwindow* handle_;
};

} // namespace

/// GLFW, started with the first window and never ended: other threads may wake it until the process exits.
class Window::System final : public services::system_events::InputSource {
public:
    static System& instance() {
        // If GLFW fails to start, the constructor throws, the static stays unset, and the next
        // window tries again.
        static System& system = *new System;
        return system;
    }

    void wait(int timeoutMs) override {
        // The mark for no limit is tested before the number is read as a time. Otherwise 250
        // becomes 0.25 seconds, and zero or less only polls.
        if (timeoutMs == svWS_NO_LIMIT)
            glfwWaitEvents();
        else if (timeoutMs > 0)
            glfwWaitEventsTimeout(timeoutMs / 1000.0);
        else
            glfwPollEvents();
        // A key such as an arrow brings no character, so its press is handed over here, once the
        // events at hand are done. Listeners must not destroy a window from these calls, since
        // that would erase from the set during the loop.
        for (Window* window : windows) {
            window->catchUp();
            window->noticeDestruction();
        }
    }
    void wake() override { glfwPostEmptyEvent(); }

    std::set<Window*> windows;

private:
    System() {
        if (!glfwInit())
            throwLastError();
        destroyed_windows::listen();
        services::system_events::setInputSource(*this);
    }
};

Window::Window(const std::string& title, int width, int height, Listener& listener) : listener_(listener) {
    System& system = System::instance();
    handle_ = glfwCreateWindow(width, height, title.c_str(), nullptr, nullptr);
    if (!handle_)
        throwLastError();
    destroyed_windows::watch(handle_);
    // A press may come before any motion, and it needs a position too.
    glfwGetCursorPos(handle_, &cursorX_, &cursorY_);
    installCallbacks();
    // Comes last, because a constructor that throws runs no destructor to take the window out
    // again.
    system.windows.insert(this);
}

Window::~Window() {
    System::instance().windows.erase(this);
    destroyed_windows::destroy(handle_);
}

std::pair<int, int> Window::getSize() const {
    std::pair<int, int> size;
    glfwGetFramebufferSize(handle_, &size.first, &size.second);
    return size;
}

void Window::setSize(int width, int height) {
    glfwSetWindowSize(handle_, width, height);
}

std::unique_ptr<GLContext> Window::createContext() const {
    return std::make_unique<WindowContext>(handle_);
}

void Window::installCallbacks() {
    using Handle = GLFWwindow*;
    // GLFW takes plain function pointers, so the lambdas capture nothing and reach the window
    // through this pointer.
    glfwSetWindowUserPointer(handle_, this);
    glfwSetMouseButtonCallback(handle_, [](Handle h, int button, int action, int modifiers) {
        // GLFW counts buttons from 0, so left becomes 1 and right 2.
        ownerOf(h).onButton(button - GLFW_MOUSE_BUTTON_LEFT + 1, action == GLFW_PRESS, modifiers);
    });
    glfwSetCursorPosCallback(handle_, [](Handle h, double x, double y) { ownerOf(h).onMotion(x, y); });
    glfwSetCursorEnterCallback(handle_, [](Handle h, int entered) {
        Window& window = ownerOf(h);
        if (!entered)
            return window.catchUp().onPointerLeft();
        // GLFW reports no motion when the pointer comes back to where it was last seen.
        double x = 0;
        double y = 0;
        glfwGetCursorPos(h, &x, &y);
        // At any other place GLFW reports the motion itself, and this would repeat it.
        if (x == window.cursorX_ && y == window.cursorY_)
            window.onMotion(x, y);
    });
    glfwSetKeyCallback(handle_, [](Handle h, int key, int, int action, int modifiers) {
        // A repeat counts as down, so a key held down gives one press after another.
        ownerOf(h).onKey(key, action != GLFW_RELEASE, modifiers);
    });
    glfwSetCharCallback(handle_, [](Handle h, unsigned character) { ownerOf(h).onCharacter(character); });
    glfwSetFramebufferSizeCallback(
        handle_, [](Handle h, int width, int height) { ownerOf(h).catchUp().onResize(width, height); });
    glfwSetWindowRefreshCallback(handle_, [](Handle h) { ownerOf(h).catchUp().onExpose(); });
    glfwSetWindowCloseCallback(handle_, [](Handle h) { ownerOf(h).catchUp().onCloseRequest(); });
}

/// The window system counts rows from the top, and the host from the bottom.
Window::Position Window::locatePointer() const {
    // Rounding down keeps -0.5 at -1, outside the window, where a plain cast would give 0. The
    // stored cursor is used because the true pointer may have moved on since this event.
    const int x = static_cast<int>(std::floor(cursorX_));
    const int row = static_cast<int>(std::floor(cursorY_));
    int left = 0;
    int top = 0;
    glfwGetWindowPos(handle_, &left, &top);
    GLFWmonitor* const monitor = glfwGetPrimaryMonitor();
    const int screenHeight = monitor ? glfwGetVideoMode(monitor)->height : 0;
    // In a window 100 pixels high, row 0 becomes 99 and row 99 becomes 0. On a screen of 1080
    // rows, row 10 of a window whose top is at 50 has the global height 1080 - 1 - 60 = 1019.
    return {x, getSize().second - 1 - row, left + x, screenHeight - 1 - (top + row)};
}

void Window::onButton(int button, bool down, int modifiers) {
    constexpr double doubleClickSeconds = 0.4;
    constexpr int doubleClickReach = 4;

    const Position p = locatePointer();
    UI_EventRecord record;
    if (down) {
        const bool isDouble =
            button == lastClick_.button && glfwGetTime() - lastClick_.seconds <= doubleClickSeconds &&
            std::hypot(p.x - lastClick_.position.x, p.y - lastClick_.position.y) <= doubleClickReach;
        // A double click clears the memory, and button 0 matches no real one. Three quick presses
        // in one place therefore give a single, a double and a single click.
        lastClick_ = isDouble ? Click() : Click{button, p, glfwGetTime()};
        record.initializeButtonDown(button, p.x, p.y, modifiers, isDouble, p.globalX, p.globalY);
    } else {
        record.initializeButtonUp(button, p.x, p.y, modifiers, p.globalX, p.globalY);
    }
    heldButton_ = down ? button : 0;
    catchUp().onInput(record);
}

void Window::onMotion(double cursorX, double cursorY) {
    cursorX_ = cursorX;
    cursorY_ = cursorY;
    const Position p = locatePointer();
    UI_EventRecord record;
    record.initializeButtonMotion(heldButton_, p.x, p.y, readModifiers(handle_), p.globalX, p.globalY);
    catchUp().onInput(record);
}

void Window::onKey(int key, bool down, int modifiers) {
    // Hands over the previous key before this one is held, so presses keep their order and a
    // release never overtakes its press.
    catchUp();
    UI_EventRecord record;
    if (down) {
        record.initializeKeyDown(key, 0, modifiers);
        keyDown_ = record;
    } else {
        record.initializeKeyUp(key, 0, modifiers);
        listener_.onInput(record);
    }
}

void Window::onCharacter(unsigned character) {
    // A composed character comes without a key of its own.
    const UI_EventRecord key = keyDown_.value_or(UI_EventRecord());
    // The key was copied above because this replaces the held record. Pressing a letter first
    // holds the key with character 0, then the same key with its character, and the listener sees
    // only the second.
    keyDown_.emplace().initializeKeyDown(key.getKey(), static_cast<int>(character), key.getModifiers());
    catchUp();
}

void Window::noticeDestruction() {
    if (!isDestroyed_ && destroyed_windows::isDestroyed(handle_)) {
        // Set before the listener is called, so the request to close is made once.
        isDestroyed_ = true;
        catchUp().onCloseRequest();
    }
}

Window::Listener& Window::catchUp() {
    // The held record is emptied before the listener runs, so a nested call cannot deliver it
    // twice.
    if (const std::optional<UI_EventRecord> record = std::exchange(keyDown_, std::nullopt))
        listener_.onInput(*record);
    return listener_;
}

} // namespace kz
