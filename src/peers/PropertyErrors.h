#pragma once

#include "gui_objects/ArrayErrors.h"
#include "kzcore/Exceptions.h"

namespace kz::openscenegraph {

using InvalidBindingException = KeyedException<"KORVAX:kzcore:exceptions", "InvalidBinding">;
using InvalidColorTypeException = KeyedException<"KORVAX:kzcore:exceptions", "InvalidColorType">;
using InvalidPrimitiveColorBindingException =
    KeyedException<"KORVAX:kzcore:exceptions", "InvalidPrimitiveColorBinding">;

/// Gives what `read` gives. An array that it refuses becomes a `PropertyException` with this name.
template <class Read>
decltype(auto) readProperty(const char* name, Read&& read) {
    try {
        return read();
    } catch (const gui_objects::InvalidArrayException& cause) {
        throw PropertyException(name, cause);
    }
}

} // namespace kz::openscenegraph
