/*
 * Compares by type, then by the flag, so two attributes with equal flags compare equal.
 */
#include "lines_text/lines/AVCStateAttribute.h"

namespace kz::openscenegraph {

int AVCStateAttribute::compare(const StateAttribute& other) const {
    COMPARE_StateAttribute_Types(AVCStateAttribute, other);
    COMPARE_StateAttribute_Parameter(aligned_);
    return 0;
}

} // namespace kz::openscenegraph
