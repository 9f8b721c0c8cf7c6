/*
 * Tells whether the nearest camera has a light, and reports an exception by invoking it.
 */
#include "graphics/UpdateState.h"

#include "graphics/Camera.h"
#include "kzcore/Exceptions.h"

namespace kz {

bool UpdateState::isLightingOn() const {
    return camera && camera->getNumLights() > 0;
}

void UpdateState::reportException(const SceneNodeException& exception) const {
    exception.invoke();
}

} // namespace kz
