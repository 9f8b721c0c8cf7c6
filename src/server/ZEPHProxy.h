#pragma once

#include "kzcore/SceneServerProxy.h"

namespace kz::openscenegraph {

/// The graphics core announces the peer of a new canvas, and then asks for its proxy. Host's thread.
void onZEPHSceneServerPeerCreated(ZEPHSceneServerPeerInterface* peer);

/// Binds the peer announced last. Without one, the proxy has no canvas to call and passes no command on.
std::unique_ptr<gui_objects::scene_server::SceneServerProxy> createZEPHSceneServerProxy();

} // namespace kz::openscenegraph
