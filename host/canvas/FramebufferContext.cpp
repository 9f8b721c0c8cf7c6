/*
 * Wraps the context of a surface so that drawing goes into renderbuffers with a chosen number of
 * samples, and present copies the frame to the surface. The framebuffer is bound in the
 * constructor and left only while present copies. setSize and attach change whatever framebuffer
 * is bound, so other code that binds one has to put this one back.
 */
#include "canvas/GLContext.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>

#include <algorithm>

namespace kz {
namespace {

class FramebufferContext final : public GLContext {
public:
    FramebufferContext(std::unique_ptr<GLContext> surface, int samples)
        : surface_(std::move(surface)), samples_(samples > 1 ? samples : 0) {
        if (samples_ > getInteger(GL_MAX_SAMPLES))
            throw OpenGLUnavailableException("no surface has " + std::to_string(samples) + " samples");
        // They go with the context.
        glGenFramebuffers(1, &framebuffer_);
        glGenRenderbuffers(1, &colors_);
        glGenRenderbuffers(1, &depths_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        // Gives the framebuffer storage at once, as it is incomplete without any.
        setSize(1, 1);
    }

    void setSize(int width, int height) override {
        if (width == width_ && height == height_)
            return;
        // Until the new storage is complete, the size counts as none. After a failure, asking for
        // the same size again is then not mistaken for no change.
        width_ = height_ = 0;
        if (std::max(width, height) > getSurfaceSizeLimit())
            throw SurfaceTooLargeException(std::to_string(width), std::to_string(height));
        attach(GL_COLOR_ATTACHMENT0, colors_, GL_RGBA8, width, height);
        attach(GL_DEPTH_ATTACHMENT, depths_, GL_DEPTH_COMPONENT24, width, height);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            throw SurfaceTooLargeException(std::to_string(width), std::to_string(height));
        width_ = width;
        height_ = height;
    }

    void present() override {
        // Only the drawing side changes, so the copy still reads from the own framebuffer. Both
        // rectangles are the same, because OpenGL does not scale while it resolves samples.
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
        surface_->present();
    }

protected:
    int getSurfaceSizeLimit() const override { return getInteger(GL_MAX_RENDERBUFFER_SIZE); }

private:
    void attach(GLenum attachment, GLuint storage, GLenum format, int width, int height) const {
        glBindRenderbuffer(GL_RENDERBUFFER, storage);
        // New storage loses what was drawn, so a change of size calls for a new frame. With 0
        // samples this is ordinary single-sample storage.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, format, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, storage);
    }

    std::unique_ptr<GLContext> surface_;
    int samples_;
    GLuint framebuffer_ = 0;
    GLuint colors_ = 0;
    GLuint depths_ = 0;
    int width_ = 0;
    int height_ = 0;
};

} // namespace

std::unique_ptr<GLContext> drawIntoOwnFramebuffer(std::unique_ptr<GLContext> surface, int samples) {
    return std::make_unique<FramebufferContext>(std::move(surface), samples);
}

} // namespace kz
