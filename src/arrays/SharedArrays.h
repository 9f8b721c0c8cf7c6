#pragma once

#include "arrays/Elements.h"
#include "arrays/HostArrayRelease.h"
#include "gui_objects/ArrayErrors.h"
#include "vy/Typed.h"

#include <osg/Notify>

#include <algorithm>
#include <array>

/// Arrays that let OpenGL read the host's memory in place. They are made on the host's thread, never write
/// to that memory, and may die on any thread. Read them with `elementsOf`.
namespace kz::openscenegraph {

/// Throws the `gui_objects::InvalidArrayException` that says so when the array is null, of another class,
/// or, unless `rows` is 0, not a matrix of that many rows.
void checkHostArray(const vyArray* array, vyClassID classID, std::size_t rows = 0);

/// The host array as one element for each column. Throws as `checkHostArray` does.
template <class Element>
std::span<const Element> columnsOf(const vyArray* array) {
    using Format = ElementFormat<Element>;
    checkHostArray(array, Format::dataType == GL_FLOAT ? vySINGLE_CLASS : vyUINT8_CLASS,
                   Format::components > 1 ? Format::components : 0);
    return {static_cast<const Element*>(vyGetData(array)), vyGetM(array) == 0 ? 0 : vyGetN(array)};
}

/// An array over elements that its subclass keeps alive, and gives anew at every call.
template <class Element, class Base = osg::Array>
class BorrowingArray : public Base {
public:
    unsigned getNumElements() const override { return static_cast<unsigned>(elements().size()); }
    unsigned getElementSize() const override { return sizeof(Element); }
    unsigned getTotalDataSize() const override { return static_cast<unsigned>(elements().size_bytes()); }
    const GLvoid* getDataPointer() const override { return getDataPointer(0); }
    const GLvoid* getDataPointer(unsigned index) const override {
        return elements().empty() ? nullptr : elements().data() + index;
    }

    void accept(osg::ArrayVisitor& visitor) override { visitor.apply(*this); }
    void accept(osg::ConstArrayVisitor& visitor) const override { visitor.apply(*this); }
    void accept(unsigned index, osg::ValueVisitor& visitor) override {
        Element copy = elements()[index]; // the visitor may write, and the data is not ours
        visitor.apply(copy);
    }
    void accept(unsigned index, osg::ConstValueVisitor& visitor) const override {
        visitor.apply(elements()[index]);
    }
    int compare(unsigned lhs, unsigned rhs) const override {
        const std::span<const Element> all = elements();
        return all[lhs] < all[rhs] ? -1 : all[rhs] < all[lhs] ? 1 : 0;
    }

    /// The size is the owner's business.
    void reserveArray(unsigned) override {}
    void resizeArray(unsigned) override {}

protected:
    using Format = ElementFormat<Element>;

    BorrowingArray() : Base(Format::type, Format::components, Format::dataType) {}
    BorrowingArray(const BorrowingArray& other, const osg::CopyOp& copyOp) : Base(other, copyOp) {}

    virtual std::span<const Element> elements() const = 0;
};

/// An array over the elements of a host array. Copies share the data, however deep.
template <class Element, class Base = osg::Array>
class HostBackedArray : public BorrowingArray<Element, Base> {
protected:
    HostBackedArray() = default;
    HostBackedArray(const vyArray* array, std::span<const Element> elements)
        : host_(holdHostArray(array)), elements_(elements) {}
    HostBackedArray(HeldHostArray&& array, std::span<const Element> elements)
        : host_(std::move(array)), elements_(elements) {}
    HostBackedArray(const HostBackedArray& other, const osg::CopyOp& copyOp)
        : BorrowingArray<Element, Base>(other, copyOp),
          host_(holdHostArray(other.getHostArray())),
          elements_(other.elements_) {}

    HostBackedArray& operator=(const HostBackedArray& other) {
        if (this != &other) {
            host_ = holdHostArray(other.getHostArray());
            elements_ = other.elements_;
            this->dirty();
        }
        return *this;
    }

    const vyArray* getHostArray() const { return host_.get(); }
    std::span<const Element> elements() const override { return elements_; }

private:
    HeldHostArray host_;
    std::span<const Element> elements_;
};

/// A vertex attribute: one element for each column of a host array.
template <class Element>
class SharedTemplateArray : public HostBackedArray<Element> {
public:
    SharedTemplateArray() = default;
    /// Throws as `checkHostArray` does.
    explicit SharedTemplateArray(const vyArray* array)
        : HostBackedArray<Element>(array, columnsOf<Element>(array)) {}
    SharedTemplateArray(const SharedTemplateArray& other, const osg::CopyOp& copyOp)
        : HostBackedArray<Element>(other, copyOp) {}

    osg::Object* cloneType() const override { return new SharedTemplateArray; }
    osg::Object* clone(const osg::CopyOp& copyOp) const override {
        return new SharedTemplateArray(*this, copyOp);
    }
};

/// Indices: one element for each of a host array's, whatever its shape.
template <class Index>
class SharedTemplateIndexArray final : public HostBackedArray<Index, osg::IndexArray> {
public:
    SharedTemplateIndexArray() = default;
    /// Throws as `checkHostArray` does.
    explicit SharedTemplateIndexArray(const vyArray* array) : Base(array, checked(array)) {}
    /// Over a new host array of zeros, its own. Any thread.
    explicit SharedTemplateIndexArray(std::size_t size) : SharedTemplateIndexArray(newHostArray(size)) {}
    /// Over a new host array, its own, with a copy of the values. Any thread.
    SharedTemplateIndexArray(std::size_t size, const Index* values)
        : SharedTemplateIndexArray(newHostArray(size, values)) {}
    SharedTemplateIndexArray(const SharedTemplateIndexArray& other, const osg::CopyOp& copyOp)
        : Base(other, copyOp) {}

    osg::Object* cloneType() const override { return new SharedTemplateIndexArray; }
    osg::Object* clone(const osg::CopyOp& copyOp) const override {
        return new SharedTemplateIndexArray(*this, copyOp);
    }

    /// Past the end: a warning and 0.
    unsigned index(unsigned position) const override {
        if (position < this->getNumElements())
            return static_cast<unsigned>(elementsOf<Index>(this)[position]);
        const vyArray* host = this->getHostArray();
        OSG_WARN << "Invalid array index, accessing " << position << " of "
                 << (host ? std::to_string(vyGetN(host)) : "NULL array") << std::endl;
        return 0;
    }

private:
    using Base = HostBackedArray<Index, osg::IndexArray>;

    explicit SharedTemplateIndexArray(HeldHostArray&& array) : Base(std::move(array), checked(array.get())) {}

    static HeldHostArray newHostArray(std::size_t size, const Index* values = nullptr) {
        HeldHostArray array = holdNewHostArray(std::array{std::size_t{1}, size}, vy::classOf<Index>);
        if (values)
            std::copy_n(values, size, vy::writableElements<Index>(array.get()).begin());
        return array;
    }

    static std::span<const Index> checked(const vyArray* array) {
        checkHostArray(array, vy::classOf<Index>);
        return vy::elements<Index>(array);
    }
};

/// A view of some elements of another array. It shows what the parent holds at each call, and nothing while
/// the parent holds too few. It has a binding of its own.
template <class Element>
class SharedSubArray final : public BorrowingArray<Element> {
public:
    SharedSubArray() = default;
    /// Empty without a parent. Throws `gui_objects::InvalidArrayShapeException` when the parent does not hold
    /// that range.
    SharedSubArray(const osg::Array* parent, std::size_t first, std::size_t count)
        : parent_(parent), first_(first), count_(count) {
        if (parent && range().size() != count)
            throw gui_objects::InvalidArrayShapeException();
    }
    SharedSubArray(const SharedSubArray& other, const osg::CopyOp& copyOp)
        : BorrowingArray<Element>(other, copyOp),
          parent_(other.parent_),
          first_(other.first_),
          count_(other.count_) {}

    SharedSubArray& operator=(const SharedSubArray& other) {
        if (this != &other) {
            parent_ = other.parent_;
            first_ = other.first_;
            count_ = other.count_;
            this->dirty();
        }
        return *this;
    }

    osg::Object* cloneType() const override { return new SharedSubArray; }
    osg::Object* clone(const osg::CopyOp& copyOp) const override { return new SharedSubArray(*this, copyOp); }

private:
    std::span<const Element> elements() const override { return range(); }
    std::span<const Element> range() const {
        const std::span<const Element> all = elementsOf<Element>(parent_.get());
        if (first_ > all.size() || count_ > all.size() - first_)
            return {};
        return all.subspan(first_, count_);
    }

    osg::ref_ptr<const osg::Array> parent_;
    std::size_t first_ = 0;
    std::size_t count_ = 0;
};

using SharedFloatArray = SharedTemplateArray<float>;
using SharedVec2Array = SharedTemplateArray<osg::Vec2f>;
using SharedVec3Array = SharedTemplateArray<osg::Vec3f>;
using SharedVec4Array = SharedTemplateArray<osg::Vec4f>;
using SharedVec4ubArray = SharedTemplateArray<osg::Vec4ub>;
using SharedUIntArray = SharedTemplateIndexArray<GLuint>;

using SharedSubFloatArray = SharedSubArray<float>;
using SharedSubVec2Array = SharedSubArray<osg::Vec2f>;
using SharedSubVec3Array = SharedSubArray<osg::Vec3f>;
using SharedSubVec4ubArray = SharedSubArray<osg::Vec4ub>;

} // namespace kz::openscenegraph
