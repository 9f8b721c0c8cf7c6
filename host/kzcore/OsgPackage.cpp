#include "kzcore/OsgPackage.h"

#include "ombix/Class.h"

namespace graphics::primitive::world::osg {

ombix::COSPackage& getPackage() {
    // Never destroyed: an object that dies at exit still needs its class.
    static ombix::COSPackage& package = *new ombix::COSPackage;
    return package;
}

gui_objects::InitializationCallbackRegistrar& get_initialization_callback_registry() {
    static gui_objects::InitializationCallbackRegistrar registrar;
    return registrar;
}

} // namespace graphics::primitive::world::osg
