#pragma once

#include "kzcore/SceneServerProxy.h"

namespace kz::openscenegraph {

/// Makes the proxy of a Java canvas, and its Java peer. Without Java, or when the peer cannot be made, the
/// proxy answers with defaults and passes no command on. Throws `ClassNotFoundException` or
/// `MethodNotFoundException` when the peer's class or constructor is missing. Host's thread.
std::unique_ptr<gui_objects::scene_server::SceneServerProxy> createJavaSceneServerProxy();

} // namespace kz::openscenegraph
