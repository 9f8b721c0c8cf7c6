/*
 * Rejects a host array that is null, of another class or of the wrong height, testing for null
 * first because the later tests read the array.
 */
#include "arrays/SharedArrays.h"

namespace kz::openscenegraph {

void checkHostArray(const vyArray* array, vyClassID classID, std::size_t rows) {
    if (!array)
        throw gui_objects::NullArrayException();
    if (vyGetClassID(array) != classID)
        throw gui_objects::InvalidArrayClassException();
    if (rows != 0 && !vy::hasRows(array, rows))
        throw gui_objects::InvalidArrayShapeException();
}

} // namespace kz::openscenegraph
