#pragma once

#include "canvas/GLContext.h"
#include "gui_objects/Input.h"

#include <optional>

struct GLFWwindow;

namespace kz {

/// Its argument says what failed.
using WindowUnavailableException = KeyedException<"KORVAX:kzcore:Canvas", "WindowUnavailable">;

/// A window on the user's screen, with an OpenGL context. It belongs to the host's thread, which must be the
/// main thread of the process. Its input arrives while that thread is in the event pump.
///
/// Positions and sizes are in pixels. Buttons count from 1: left, right, middle. Keys and modifiers have
/// GLFW's numbers, and characters Unicode's.
class Window {
public:
    /// Called from inside the window system: it must neither throw, nor wait, nor destroy the window.
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void onInput(const UI_EventRecord& record) = 0;
        virtual void onPointerLeft() = 0;
        virtual void onResize(int width, int height) = 0;
        virtual void onExpose() = 0;
        /// The user asks to close the window, or another program has destroyed it.
        virtual void onCloseRequest() = 0;
    };

    /// Throws `WindowUnavailableException` when there is no display, or no OpenGL on it.
    Window(const std::string& title, int width, int height, Listener& listener);
    /// Its context must be gone.
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    std::pair<int, int> getSize() const;
    void setSize(int width, int height);

    /// Rendering thread. Each call gives the same OpenGL context, whose surface keeps the window's size.
    std::unique_ptr<GLContext> createContext() const;

private:
    class System;

    struct Position {
        int x = 0, y = 0;
        int globalX = 0, globalY = 0;
    };
    struct Click {
        int button = 0;
        Position position;
        double seconds = 0;
    };

    void installCallbacks();
    Position locatePointer() const;
    void onButton(int button, bool down, int modifiers);
    void onMotion(double cursorX, double cursorY);
    void onKey(int key, bool down, int modifiers);
    void onCharacter(unsigned character);
    /// The listener, once it has all the input so far.
    Listener& catchUp();
    void noticeDestruction();

    Listener& listener_;
    GLFWwindow* handle_;
    double cursorX_ = 0; ///< as of the input being handled, which may be older than the true position
    double cursorY_ = 0;
    Click lastClick_;
    int heldButton_ = 0;
    std::optional<UI_EventRecord> keyDown_; ///< held back for its character, which comes after it
    bool isDestroyed_ = false;              ///< by another program
};

} // namespace kz
