#pragma once

#include <osg/Array>

#include <span>

namespace kz::openscenegraph {

namespace detail {
template <class Element, osg::Array::Type Type, int Components, GLenum DataType>
struct Format {
    static constexpr osg::Array::Type type = Type;
    static constexpr int components = Components;
    static constexpr GLenum dataType = DataType;
    /// OpenSceneGraph's own array of such elements.
    using StockArray = std::conditional_t<std::is_integral_v<Element>,
                                          osg::TemplateIndexArray<Element, Type, Components, DataType>,
                                          osg::TemplateArray<Element, Type, Components, DataType>>;
};
} // namespace detail

/// How OpenSceneGraph and OpenGL know an element type.
template <class Element>
struct ElementFormat;

// clang-format off
template <> struct ElementFormat<float> : detail::Format<float, osg::Array::FloatArrayType, 1, GL_FLOAT> {};
template <> struct ElementFormat<osg::Vec2f> : detail::Format<osg::Vec2f, osg::Array::Vec2ArrayType, 2, GL_FLOAT> {};
template <> struct ElementFormat<osg::Vec3f> : detail::Format<osg::Vec3f, osg::Array::Vec3ArrayType, 3, GL_FLOAT> {};
template <> struct ElementFormat<osg::Vec4f> : detail::Format<osg::Vec4f, osg::Array::Vec4ArrayType, 4, GL_FLOAT> {};
template <> struct ElementFormat<osg::Vec4ub> : detail::Format<osg::Vec4ub, osg::Array::Vec4ubArrayType, 4, GL_UNSIGNED_BYTE> {};
template <> struct ElementFormat<GLbyte> : detail::Format<GLbyte, osg::Array::ByteArrayType, 1, GL_BYTE> {};
template <> struct ElementFormat<GLubyte> : detail::Format<GLubyte, osg::Array::UByteArrayType, 1, GL_UNSIGNED_BYTE> {};
template <> struct ElementFormat<GLshort> : detail::Format<GLshort, osg::Array::ShortArrayType, 1, GL_SHORT> {};
template <> struct ElementFormat<GLushort> : detail::Format<GLushort, osg::Array::UShortArrayType, 1, GL_UNSIGNED_SHORT> {};
template <> struct ElementFormat<GLint> : detail::Format<GLint, osg::Array::IntArrayType, 1, GL_INT> {};
template <> struct ElementFormat<GLuint> : detail::Format<GLuint, osg::Array::UIntArrayType, 1, GL_UNSIGNED_INT> {};
// clang-format on

template <class Element>
using StockArrayOf = typename ElementFormat<Element>::StockArray;

/// The way to read an array, which may be a stock one, a shared one or a view, and so cannot be cast. Empty
/// when the array is null or holds another type.
template <class Element>
std::span<const Element> elementsOf(const osg::Array* array) {
    if (!array || array->getType() != ElementFormat<Element>::type)
        return {};
    return {static_cast<const Element*>(array->getDataPointer()), array->getNumElements()};
}

/// Calls the visitor with the elements of a vertex attribute as a span of their own type, and answers with
/// the array that it makes of them. Null when the array is null or of a type that hosts do not share.
template <class Visitor>
osg::ref_ptr<osg::Array> transformElements(const osg::Array* array, Visitor&& visitor) {
    switch (array ? array->getType() : osg::Array::ArrayType) {
    case osg::Array::FloatArrayType: return visitor(elementsOf<float>(array));
    case osg::Array::Vec2ArrayType: return visitor(elementsOf<osg::Vec2f>(array));
    case osg::Array::Vec3ArrayType: return visitor(elementsOf<osg::Vec3f>(array));
    case osg::Array::Vec4ArrayType: return visitor(elementsOf<osg::Vec4f>(array));
    case osg::Array::Vec4ubArrayType: return visitor(elementsOf<osg::Vec4ub>(array));
    default: return nullptr;
    }
}

/// A stock array of the same type, binding and normalisation, of `count` elements, the i-th being
/// `make(values, i)`; an overall value stays one. Null when the source is null or of a type that hosts do not
/// share.
template <class Make>
osg::ref_ptr<osg::Array> remakeElements(const osg::Array* source, std::size_t count, Make&& make) {
    return transformElements(source, [&]<class Element>(std::span<const Element> values) {
        osg::ref_ptr result = new StockArrayOf<Element>(source->getBinding());
        result->setNormalize(source->getNormalize());
        if (source->getBinding() == osg::Array::BIND_OVERALL) {
            result->assign(values.begin(), values.end());
        } else {
            result->reserve(count);
            for (std::size_t i = 0; i < count; ++i)
                result->push_back(make(values, i));
        }
        return result;
    });
}

} // namespace kz::openscenegraph
