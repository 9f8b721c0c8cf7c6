#pragma once

#include "gui_objects/Image.h"
#include "kzcore/Exceptions.h"

#include <limits>

namespace kz {

/// Its argument says what failed.
using OpenGLUnavailableException = KeyedException<"KORVAX:kzcore:Canvas", "OpenGLUnavailable">;
/// Its arguments are the width and the height.
using SurfaceTooLargeException = KeyedException<"KORVAX:kzcore:Canvas", "SurfaceTooLarge">;

/// One integer of the current context's state.
int getInteger(unsigned name);

/// The number by which a renderer tells a context's objects from those of others: the least that is free.
class ContextId {
public:
    ContextId();
    ~ContextId();
    ContextId(const ContextId&) = delete;
    ContextId& operator=(const ContextId&) = delete;

    unsigned get() const { return id_; }

private:
    unsigned id_ = 0;
};

/// An OpenGL context with something to draw on. It is current on the thread that made it for all its life.
class GLContext {
public:
    virtual ~GLContext() = default;

    /// Makes room for a frame of this size. Throws `SurfaceTooLargeException` when there is none.
    virtual void setSize(int width, int height) = 0;
    /// Ends a frame.
    virtual void present() = 0;

    /// The lower left corner of what was drawn, with multisampling resolved and alpha left out.
    gui_objects::Image readPixels(int width, int height);
    /// Presents a picture that was made without OpenGL.
    void show(const gui_objects::Image& picture);

    /// The longest side of a frame within the limits that the context states: those of its surface, its
    /// viewport and its textures, which depth peeling makes as large as the frame. Memory may allow less.
    int getSizeLimit() const;

protected:
    /// Of the surface itself; a surface that a frame is not drawn on has none.
    virtual int getSurfaceSizeLimit() const { return std::numeric_limits<int>::max(); }
};

/// Needs neither a display nor a graphics card.
std::unique_ptr<GLContext> createOffscreenContext(int samples);

/// Draws into a framebuffer object, whose size and samples are its own, and copies each frame to the surface.
std::unique_ptr<GLContext> drawIntoOwnFramebuffer(std::unique_ptr<GLContext> surface, int samples);

} // namespace kz
