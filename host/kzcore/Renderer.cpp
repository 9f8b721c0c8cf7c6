/*
 * Loads the renderer library on demand and hands out the servers and clients that it makes. The
 * register functions store function pointers in static slots, and the create functions read them
 * through `registered`, which loads the library first. Slots and loaded flag are plain statics,
 * which relies on a single calling thread.
 */
#include "kzcore/Renderer.h"

#include "kzcore/Exceptions.h"
#include "kzcore/OsgPackage.h"
#include "kzcore/SceneClient.h"
#include "kzcore/SceneServerProxy.h"
#include "services/System.h"

namespace kz {
namespace {

using gui_objects::scene_server::SceneServerProxy;
using LoadFailedException = KeyedException<"KORVAX:services", "LoadFailed">;

SceneServerCreationFunction javaServerCreator;
SceneServerCreationFunction zephServerCreator;
SceneClientCreationFunction clientCreator;
ZEPHSceneServerPeerCreatedHandler zephPeerCreatedHandler;

template <class Function>
Function* findEntryPoint(tqLibraryHandle module, const char* name) {
    void* symbol = tqFindSymbol(module, name);
    if (!symbol)
        throw LoadFailedException(tqGetLoadError());
    return reinterpret_cast<Function*>(symbol);
}

// The slot comes by reference because loading may fill it. A copy taken before `loadRenderer`
// would still be null on the first call.
template <class Function>
Function registered(const Function& slot) {
    loadRenderer();
    if (!slot)
        throw LoadFailedException("the renderer does not support this kind of canvas");
    return slot;
}

} // namespace

void loadRenderer() {
    static bool loaded = false;
    if (loaded)
        return;

    const std::string path = tqGetHostDirectory() + "/libvantor.so";
    tqLibraryHandle module = nullptr;
    if (!tqLoadLibrary(path.c_str(), &module))
        throw LoadFailedException(tqGetLoadError());
    if (findEntryPoint<const XrFcnTable*()>(module, "QueryXrFcnTable_vantor")()->version !=
        XrFcnTable::currentVersion)
        throw LoadFailedException(path + " was built for another host");

    findEntryPoint<void(const char*)>(module, "XrInitialize_vantor")(path.c_str());
    // Set only now, so that after a failure above the next call tries again. Set before the
    // callbacks, so that one which calls back here returns at once instead of starting a second
    // load.
    loaded = true;
    graphics::primitive::world::osg::get_initialization_callback_registry().runCallbacks();
    get_initialization_callback_registry().runCallbacks();
}

gui_objects::InitializationCallbackRegistrar& get_initialization_callback_registry() {
    // Built on first use, so callbacks can be added from static initialisers in whatever order
    // those run.
    static gui_objects::InitializationCallbackRegistrar registrar;
    return registrar;
}

void RegisterJavaSceneServerCreationFunction(SceneServerCreationFunction create) {
    javaServerCreator = create;
}

void RegisterSceneClientCreationFunction(SceneClientCreationFunction create) {
    clientCreator = create;
}

void RegisterZEPHSceneServerCreationFunction(SceneServerCreationFunction create) {
    zephServerCreator = create;
}

void RegisterZEPHSceneServerPeerCreatedHandler(ZEPHSceneServerPeerCreatedHandler handler) {
    zephPeerCreatedHandler = handler;
}

std::unique_ptr<SceneServerProxy> createJavaSceneServer() {
    return registered(javaServerCreator)();
}

std::unique_ptr<SceneServerProxy> createZEPHSceneServer(ZEPHSceneServerPeerInterface* peer) {
    // The creation function takes no argument, so the peer is handed over first.
    registered(zephPeerCreatedHandler)(peer);
    return registered(zephServerCreator)();
}

std::unique_ptr<SceneClient> createSceneClient(SceneServerFrontEnd& server, EventSink& sink) {
    return registered(clientCreator)(&server, sink);
}

} // namespace kz
