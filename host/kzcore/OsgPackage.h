#pragma once

#include "gui_objects/InitializationCallbackRegistrar.h"

namespace ombix {
class COSPackage;
}

/// The package of the scene classes that the renderer itself defines.
namespace graphics::primitive::world::osg {

ombix::COSPackage& getPackage();
/// Its callbacks add the classes, once the renderer is loaded.
gui_objects::InitializationCallbackRegistrar& get_initialization_callback_registry();

} // namespace graphics::primitive::world::osg
