#pragma once

#include <atomic>

namespace services::Graphics::State {

/// What the host's canvases have learnt about the machine's OpenGL. Any thread.
class OpenGLState {
public:
    static OpenGLState& instance();

    bool isSoftwareOpenGL() const { return software_; }
    void setSoftwareOpenGL(bool software) { software_ = software; }

private:
    std::atomic<bool> software_ = false;
};

} // namespace services::Graphics::State
