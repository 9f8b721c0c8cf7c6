/*
 * Gives all callers one shared state, constructed thread-safely by the first call.
 */
#include "services/OpenGLState.h"

namespace services::Graphics::State {

OpenGLState& OpenGLState::instance() {
    static OpenGLState state;
    return state;
}

} // namespace services::Graphics::State
