#pragma once

#include "gui_objects/ArrayErrors.h"
#include "kzcore/Exceptions.h"

namespace kz::openscenegraph {

using InvalidBindingException = KeyedException<"KORVAX:kzcore:exceptions", "InvalidBinding">;
using InvalidColorTypeException = KeyedException<"KORVAX:kzcore:exceptions", "InvalidColorType">;
using InvalidPrimitiveColorBindingException =
    KeyedException<"KORVAX:kzcore:exceptions", "InvalidPrimitiveColorBinding">;

/// Keeps a copy of the cause.
inline PropertyException makePropertyException(std::string name, const fl::except::IException& cause) {
    return {std::move(name), cause};
}

/// For the update state to report, where a fault does not stop the build.
inline SceneNodeException makeSceneNodeException(ombix::COSInterfacePtr object,
                                                 const PropertyException& cause) {
    return {std::move(object), cause};
}

/// Gives what `read` gives. An array that it refuses becomes a `PropertyException` with this name.
template <class Read>
decltype(auto) readProperty(const char* name, Read&& read) {
    try {
        return read();
    } catch (const gui_objects::InvalidArrayException& cause) {
        throw makePropertyException(name, cause);
    }
}

} // namespace kz::openscenegraph
