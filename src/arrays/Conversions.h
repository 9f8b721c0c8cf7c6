#pragma once

#include "vy/Array.h"

#include <osg/Array>

/// Host values of any numeric class, copied into fixed types.
///
/// Each `copy` function writes `count` elements, starting with the array's element `offset`. It answers
/// false, and writes nothing, when the array is null, of the wrong class or shape, or too short.
namespace kz::openscenegraph {

/// Columns of 3 or 4 components, or one such colour lying as a row; opaque without a fourth. Floating
/// classes are clamped to 0 to 1, and integer classes to 0 to 255. Int8 is refused.
bool copyColorsToVec4f(osg::Vec4f* out, const vyArray* array, std::size_t count, std::size_t offset);
bool copyColorsToVec4ub(osg::Vec4ub* out, const vyArray* array, std::size_t count, std::size_t offset);

/// Shaped like colours but not clamped; a missing fourth component is 1.
bool copyValuesToVec4f(osg::Vec4f* out, const vyArray* array, std::size_t count, std::size_t offset);
/// Columns of 3, or one row of 3.
bool copyValuesToVec3f(osg::Vec3f* out, const vyArray* array, std::size_t count, std::size_t offset);

/// A row or a column.
bool copyValuesToFloat(float* out, const vyArray* array, std::size_t count, std::size_t offset);
bool copyValuesToDouble(double* out, const vyArray* array, std::size_t count, std::size_t offset);

/// A count that does not fit is reported to the user and gives 0. Host's thread only.
int checkedIntCast(std::size_t count);

} // namespace kz::openscenegraph
