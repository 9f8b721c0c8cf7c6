#pragma once

#include "vy/Array.h"

#include <osg/Array>

/// Host data as arrays with one element for each vertex. Host's thread only.
namespace kz::openscenegraph {

/// With indices (uint32, counted from 1, not empty) the result is a copy of the columns that they pick;
/// with anything else, null included, it shares the data. Throws the `gui_objects::InvalidArrayException`
/// for data of the wrong class or shape, or for an index out of range.
osg::ref_ptr<osg::Array> expandFloatData(const vyArray* data, const vyArray* indices);
osg::ref_ptr<osg::Array> expandVec2Data(const vyArray* data, const vyArray* indices);
osg::ref_ptr<osg::Array> expandVec4ubData(const vyArray* data, const vyArray* indices);
/// The user can interrupt this one while it copies.
osg::ref_ptr<osg::Array> expandVec3Data(const vyArray* data, const vyArray* indices);

/// Repeats each column (4 x N uint8, 3 x N single) for the vertices of its primitive. Only for GL_LINES,
/// GL_TRIANGLES and GL_QUADS: for other modes the answer is false and `out` stays as it is.
bool expandPerPrimitiveColors(const vyArray* colors, osg::ref_ptr<osg::Array>& out, GLenum mode);
bool expandPerPrimitiveNormals(const vyArray* normals, osg::ref_ptr<osg::Array>& out, GLenum mode);

} // namespace kz::openscenegraph
