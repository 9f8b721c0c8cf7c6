/*
 * Provides what OpenGL contexts share: ids that differ among all that are alive, reading a frame
 * back, the size limit, and showing a finished picture. The ids are guarded by a mutex; the rest
 * calls OpenGL and needs the context to be current on the calling thread.
 */
#include "canvas/GLContext.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <set>

namespace kz {
namespace {

std::mutex idMutex;
std::set<unsigned> idsInUse;

/// While it lives, pixels are read from a single-sample copy of the frame.
class ResolvedFrame {
public:
    ResolvedFrame(int width, int height) {
        glGenRenderbuffers(1, &storage_);
        glBindRenderbuffer(GL_RENDERBUFFER, storage_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glGenFramebuffers(1, &framebuffer_);
        // The former frame stays bound for reading, which makes it the source of the copy. Only
        // after the copy is the new framebuffer bound for reading as well.
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
        glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, storage_);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    }
    ~ResolvedFrame() {
        glBindFramebuffer(GL_FRAMEBUFFER, frame_);
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteRenderbuffers(1, &storage_);
    }

private:
    // Initialised before the body of the constructor binds anything, so this is the frame that the
    // destructor goes back to.
    GLuint frame_ = getInteger(GL_FRAMEBUFFER_BINDING);
    GLuint framebuffer_ = 0;
    GLuint storage_ = 0;
};

} // namespace

// Only for names with a single value: GL_MAX_VIEWPORT_DIMS writes two, hence the array in
// getSizeLimit.
int getInteger(unsigned name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

ContextId::ContextId() {
    const std::lock_guard lock(idMutex);
    // With 1, 2 and 4 in use, an id that starts at 1 becomes 3, so freed numbers are used again.
    while (!idsInUse.insert(id_).second)
        ++id_;
}

ContextId::~ContextId() {
    const std::lock_guard lock(idMutex);
    idsInUse.erase(id_);
}

gui_objects::Image GLContext::readPixels(int width, int height) {
    gui_objects::Image image(width, height);
    std::optional<ResolvedFrame> resolved;
    // glReadPixels fails on a framebuffer with several samples.
    if (getInteger(GL_SAMPLES) > 1)
        resolved.emplace(width, height);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, &image.at(0, 0));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.at(x, y).alpha = 255;
    return image;
}

int GLContext::getSizeLimit() const {
    GLint viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    return std::min({getSurfaceSizeLimit(), viewport[0], viewport[1], getInteger(GL_MAX_TEXTURE_SIZE)});
}

void GLContext::show(const gui_objects::Image& picture) {
    setSize(picture.getWidth(), picture.getHeight());
    // Sets the raster position in window pixels, whatever the current matrices are.
    glWindowPos2i(0, 0);
    glDrawPixels(picture.getWidth(), picture.getHeight(), GL_RGBA, GL_UNSIGNED_BYTE, &picture.at(0, 0));
    present();
}

} // namespace kz
