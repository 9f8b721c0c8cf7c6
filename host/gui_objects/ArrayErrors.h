/*
 * Builds the exception types for four faults of a host array from one template, which combines a
 * key, made of a common prefix and the fault's name, with InvalidArrayException as the base
 * argument.
 */
#pragma once

#include "services/Exceptions.h"

namespace gui_objects {

/// A host array is not what its reader needs.
class InvalidArrayException : public fl::except::IMsgIDException {
public:
    using IMsgIDException::IMsgIDException;
};

template <services::FixedText Name>
using ArrayException = fl::except::Exception<fl::except::Key<"KORVAX:gui", Name>, InvalidArrayException>;

using NullArrayException = ArrayException<"NullArray">;
using InvalidArrayClassException = ArrayException<"InvalidArrayClass">;
using InvalidArrayShapeException = ArrayException<"InvalidArrayShape">;
using InvalidArrayDataException = ArrayException<"InvalidArrayData">;

} // namespace gui_objects
