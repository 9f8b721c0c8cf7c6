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

/// Lets the caller of an expansion choose the class of its result.
template <class Element>
class ArrayFactory {
public:
    virtual ~ArrayFactory() = default;
    virtual osg::ref_ptr<osg::Array> create(const vyArray* data) const = 0;
};

using FloatArrayFactory = ArrayFactory<float>;
using Vec2ArrayFactory = ArrayFactory<osg::Vec2f>;

/// As above, but in an array from one of the factories: `sharing` must wrap the data, and `copying` must make
/// an empty `osg::FloatArray` or `osg::Vec2Array`.
osg::ref_ptr<osg::Array> expandTexCoord1DData(const vyArray* data, const vyArray* indices,
                                              const FloatArrayFactory& copying,
                                              const FloatArrayFactory& sharing);
osg::ref_ptr<osg::Array> expandTexCoord2DData(const vyArray* data, const vyArray* indices,
                                              const Vec2ArrayFactory& copying,
                                              const Vec2ArrayFactory& sharing);

/// Repeats each column (4 x N uint8, 3 x N single) for the vertices of its primitive. Only for GL_LINES,
/// GL_TRIANGLES and GL_QUADS: for other modes the answer is false and `out` stays as it is.
bool expandPerPrimitiveColors(const vyArray* colors, osg::ref_ptr<osg::Array>& out, GLenum mode);
bool expandPerPrimitiveNormals(const vyArray* normals, osg::ref_ptr<osg::Array>& out, GLenum mode);

} // namespace kz::openscenegraph
