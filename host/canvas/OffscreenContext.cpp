/*
 * Provides OpenGL without a window, by drawing on an EGL pbuffer. The display is opened once and
 * shared, while each context picks a configuration by its sample count and owns one surface, which
 * is replaced when the size changes. A new context becomes current only with its first surface, so
 * the factory sets a size before handing it out.
 */
#include "canvas/GLContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>

#include <algorithm>
#include <utility>

namespace kz {
namespace {

/// Shared by all contexts, and therefore never terminated.
EGLDisplay getDisplay() {
    // When this throws, the static stays uninitialized and the next call tries again.
    static const EGLDisplay display = [] {
        EGLDisplay surfaceless =
            eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (surfaceless && eglInitialize(surfaceless, nullptr, nullptr))
            return surfaceless;
        EGLDisplay ordinary = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        if (!eglInitialize(ordinary, nullptr, nullptr))
            throw OpenGLUnavailableException("EGL has no display");
        return ordinary;
    }();
    return display;
}

EGLConfig chooseConfig(int samples) {
    // clang-format off
    const EGLint wanted[] = {
        EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
        EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8, EGL_DEPTH_SIZE, 24,
        EGL_SAMPLES, samples > 1 ? samples : 0,
        EGL_NONE};
    // clang-format on
    EGLConfig config = nullptr;
    EGLint count = 0;
    // EGL reports success even when nothing matches, hence the test of the count.
    if (!eglChooseConfig(getDisplay(), wanted, &config, 1, &count) || count == 0)
        throw OpenGLUnavailableException("no surface has " + std::to_string(samples) + " samples");
    return config;
}

class OffscreenContext : public GLContext {
public:
    explicit OffscreenContext(int samples) : config_(chooseConfig(samples)) {
        // EGL creates contexts for the API bound on the calling thread, which is OpenGL ES unless
        // changed.
        eglBindAPI(EGL_OPENGL_API);
        context_ = eglCreateContext(display_, config_, EGL_NO_CONTEXT, nullptr);
        if (!context_)
            throw OpenGLUnavailableException("EGL refused the context");
    }

    ~OffscreenContext() override {
        // EGL puts off destroying whatever is still current, so the context and surface are
        // detached first.
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (surface_)
            eglDestroySurface(display_, surface_);
        eglDestroyContext(display_, context_);
        eglReleaseThread();
    }

    void setSize(int width, int height) override {
        // Without the test for a surface, a first request for 0 x 0 would match the initial
        // members and leave the context without one.
        if (surface_ && width == width_ && height == height_)
            return;
        const EGLint size[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
        const bool fits =
            width <= getLimit(EGL_MAX_PBUFFER_WIDTH) && height <= getLimit(EGL_MAX_PBUFFER_HEIGHT);
        EGLSurface surface = fits ? eglCreatePbufferSurface(display_, config_, size) : EGL_NO_SURFACE;
        if (!surface || !eglMakeCurrent(display_, surface, surface, context_))
            throw SurfaceTooLargeException(std::to_string(width), std::to_string(height));
        // The former surface goes only after the new one is current, and the stored size changes
        // last, so a size beyond the limits leaves the old frame usable.
        if (EGLSurface former = std::exchange(surface_, surface))
            eglDestroySurface(display_, former);
        width_ = width;
        height_ = height;
    }

    // A pbuffer has no buffers to swap, so the frame ends when OpenGL has carried out all its
    // commands.
    void present() override { glFinish(); }

protected:
    int getSurfaceSizeLimit() const override {
        return std::min(getLimit(EGL_MAX_PBUFFER_WIDTH), getLimit(EGL_MAX_PBUFFER_HEIGHT));
    }

private:
    EGLint getLimit(EGLint attribute) const {
        // Stays 0 if the query fails, and then every positive size counts as too large.
        EGLint limit = 0;
        eglGetConfigAttrib(display_, config_, attribute, &limit);
        return limit;
    }

    EGLDisplay display_ = getDisplay();
    EGLConfig config_;
    EGLContext context_ = EGL_NO_CONTEXT;
    EGLSurface surface_ = EGL_NO_SURFACE;
    int width_ = 0;
    int height_ = 0;
};

} // namespace

std::unique_ptr<GLContext> createOffscreenContext(int samples) {
    auto context = std::make_unique<OffscreenContext>(samples);
    // Makes the context current on this thread. If it throws, the unique pointer destroys the
    // context.
    context->setSize(1, 1);
    return context;
}

} // namespace kz
