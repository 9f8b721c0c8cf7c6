#include "client/OsgSceneClient.h"
#include "kzcore/Renderer.h"
#include "module/Features.h"
#include "module/PeerCreators.h"
#include "objects/ModelFile.h"
#include "objects/Volume.h"
#include "protocol/Commands.h"
#include "protocol/Events.h"
#include "scene/LibraryEnd.h"
#include "scene/Vocabulary.h"
#include "server/ZEPHProxy.h"
#include "server/java/JavaProxy.h"
#include "services/System.h"

#include <osgDB/Registry>

#include <utility>

// All that a host sees of the library: what it registers as it is loaded, and its entry points.

using namespace kz::openscenegraph;

namespace {

/// The library's one static object, so that the order is the one written here.
const struct Lifetime {
    Lifetime() {
        namespace classes = graphics::primitive::world::osg;
        classes::get_initialization_callback_registry().addCallback(classes::registerModelFileClass);
        classes::get_initialization_callback_registry().addCallback(classes::registerVolumeClass);
        registerPeerCreators();
        kz::get_initialization_callback_registry().addCallback(registerCommandTypes);
        kz::get_initialization_callback_registry().addCallback(registerEventTypes);
    }
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    /// Ends with the library's statics, while OpenSceneGraph's are still there.
    ~Lifetime() {
        graphics::primitive::world::osg::ModelFile::releaseCachedModels();
        markLibraryEnded();
    }
} lifetime;

bool featuresRegistered = false;
bool libraryPinned = false;

} // namespace

extern "C" {

VANTOR_EXPORT const char* vantor_version = VANTOR_VERSION;
VANTOR_EXPORT const char* vantor_build_date = __DATE__;

/// May be called again. `libraryPath`, if given, is this library's own.
VANTOR_EXPORT void XrInitialize_vantor(const char* libraryPath) {
    kz::RegisterJavaSceneServerCreationFunction(createJavaSceneServerProxy);
    kz::RegisterSceneClientCreationFunction(createOsgSceneClient);
    kz::RegisterZEPHSceneServerCreationFunction(createZEPHSceneServerProxy);
    kz::RegisterZEPHSceneServerPeerCreatedHandler(onZEPHSceneServerPeerCreated);

    osg::setNotifyLevel(osg::INFO);
    osg::setNotifyLevel(osg::FATAL);

    if (!std::exchange(featuresRegistered, true))
        registerFeatures();

    // The host now holds pointers into this library, so one more load, never undone, keeps it in memory.
    if (libraryPath && !std::exchange(libraryPinned, true)) {
        tqLibraryHandle pin = nullptr;
        tqLoadLibrary(libraryPath, &pin);
    }
}

/// Closes osgDB's plug-ins, and the node kits that only they had loaded. Objects read through those are of
/// classes that the kits define, so the models of all `ModelFile` objects go first, each to be read again
/// when next asked, and so does what osgDB keeps of its reads. A canvas that still shows such a model must be
/// closed before.
VANTOR_EXPORT void XrTerminate_vantor() {
    graphics::primitive::world::osg::ModelFile::releaseCachedModels();
    if (osgDB::Registry* registry = osgDB::Registry::instance(false)) {
        registry->clearObjectCache();
        registry->closeAllLibraries();
    }
}

VANTOR_EXPORT const kz::XrFcnTable* QueryXrFcnTable_vantor() {
    static constexpr kz::XrFcnTable::Function functions[] = {[] {}, nullptr};
    static constexpr kz::XrFcnTable table{functions, 1, kz::XrFcnTable::currentVersion};
    return &table;
}

} // extern "C"
