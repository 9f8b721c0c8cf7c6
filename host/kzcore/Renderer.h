#pragma once

#include "gui_objects/InitializationCallbackRegistrar.h"

#include <memory>

namespace gui_objects::scene_server {
class SceneServerProxy;
}

/// How the graphics core and its renderer module find each other. Host's thread only.
namespace kz {

class EventSink;
class SceneClient;
class SceneServerFrontEnd;
class ZEPHSceneServerPeerInterface;

/// What the module's `QueryXrFcnTable_` entry point describes itself with.
struct XrFcnTable {
    using Function = void (*)();
    static constexpr int currentVersion = 1;

    const Function* functions; ///< ends with a null entry
    int numFunctions;
    int version;
};

/// Loads the renderer from beside the host library, initialises it and runs the initialization callbacks.
/// Only the first successful call does anything. Canvases call it when they open.
void loadRenderer();

gui_objects::InitializationCallbackRegistrar& get_initialization_callback_registry();

using SceneServerCreationFunction = std::unique_ptr<gui_objects::scene_server::SceneServerProxy> (*)();
using SceneClientCreationFunction = std::unique_ptr<SceneClient> (*)(SceneServerFrontEnd*, EventSink&);
using ZEPHSceneServerPeerCreatedHandler = void (*)(ZEPHSceneServerPeerInterface*);

void RegisterJavaSceneServerCreationFunction(SceneServerCreationFunction create);
void RegisterSceneClientCreationFunction(SceneClientCreationFunction create);
void RegisterZEPHSceneServerCreationFunction(SceneServerCreationFunction create);
void RegisterZEPHSceneServerPeerCreatedHandler(ZEPHSceneServerPeerCreatedHandler handler);

/// These load the renderer if need be, and call what it registered.
std::unique_ptr<gui_objects::scene_server::SceneServerProxy> createJavaSceneServer();
std::unique_ptr<gui_objects::scene_server::SceneServerProxy>
createZEPHSceneServer(ZEPHSceneServerPeerInterface* peer);
std::unique_ptr<SceneClient> createSceneClient(SceneServerFrontEnd& server, EventSink& sink);

} // namespace kz
