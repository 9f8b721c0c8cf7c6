#include "arrays/StockCopy.h"

#include "arrays/Elements.h"

#include <osg/Camera>
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Light>
#include <osg/MatrixTransform>
#include <osg/Texture>
#include <osgDB/ObjectWrapper>
#include <osgDB/Registry>

#include <string_view>
#include <unordered_map>

namespace kz::openscenegraph {
namespace {

osg::ref_ptr<osg::Array> stockArray(const osg::Array& array) {
    osg::ref_ptr<osg::Array> copy =
        transformElements(&array, []<class Element>(std::span<const Element> values) {
            return new StockArrayOf<Element>(values.begin(), values.end());
        });
    if (!copy)
        copy = osg::clone(&array, osg::CopyOp::DEEP_COPY_ALL);
    copy->setBinding(array.getBinding());
    copy->setNormalize(array.getNormalize());
    return copy;
}

/// A subclass that keeps the name of a stock class also keeps its `clone`, which makes one of those.
bool clonesAsStock(const osg::Object& object) {
    // The library's name comes first: a search for a wrapper tries to load that library.
    return std::string_view(object.libraryName()).starts_with("osg") &&
           osgDB::Registry::instance()->getObjectWrapperManager()->findWrapper(object.getCompoundClassName());
}

void dropCallbacksAndRecords(osg::Node& node) {
    node.setUserData(nullptr);
    node.setComputeBoundingSphereCallback(nullptr);
    if (osg::Drawable* drawable = node.asDrawable()) {
        drawable->setDrawCallback(nullptr);
        drawable->setComputeBoundingBoxCallback(nullptr);
    }
    if (osg::Camera* camera = node.asCamera()) {
        camera->setInitialDrawCallback(nullptr);
        camera->setPreDrawCallback(nullptr);
        camera->setPostDrawCallback(nullptr);
        camera->setFinalDrawCallback(nullptr);
    }
}

/// Copies everything, and what is shared only once. It owns the copies while it lives.
class StockCopyOp final : public osg::CopyOp {
public:
    StockCopyOp() : CopyOp(DEEP_COPY_ALL) {}

    using CopyOp::operator();
    osg::Callback* operator()(const osg::Callback*) const override { return nullptr; }
    osg::StateAttributeCallback* operator()(const osg::StateAttributeCallback*) const override {
        return nullptr;
    }
    osg::Node* operator()(const osg::Node* node) const override { return once(node); }
    osg::StateSet* operator()(const osg::StateSet* stateSet) const override { return once(stateSet); }
    osg::StateAttribute* operator()(const osg::StateAttribute* attribute) const override {
        return once(attribute);
    }
    osg::Image* operator()(const osg::Image* image) const override { return once(image); }
    osg::Array* operator()(const osg::Array* array) const override { return once(array); }

private:
    template <class T>
    T* once(const T* original) const {
        if (!original)
            return nullptr;
        if (!copies_.contains(original)) {
            const osg::ref_ptr<T> made = copy(*original);
            copies_[original] = made;
        }
        return static_cast<T*>(copies_[original].get());
    }

    osg::ref_ptr<osg::Node> copy(const osg::Node& node) const {
        osg::ref_ptr<osg::Node> result = clonesAsStock(node) ? osg::clone(&node, *this) : standIn(node);
        if (result)
            dropCallbacksAndRecords(*result);
        return result;
    }

    /// Null for what draws itself in a way that no file could hold.
    osg::Node* standIn(const osg::Node& node) const {
        if (const osg::Geometry* geometry = node.asGeometry())
            return new osg::Geometry(*geometry, *this);
        if (const osg::Geode* geode = node.asGeode())
            return new osg::Geode(*geode, *this);
        if (!node.asGroup())
            return nullptr;

        auto* group = new osg::Group(*node.asGroup(), *this);
        if (const osg::Transform* transform = node.asTransform()) {
            osg::Matrixd matrix;
            transform->computeLocalToWorldMatrix(matrix, nullptr);
            auto* placed = new osg::MatrixTransform(matrix);
            dropCallbacksAndRecords(*group);
            placed->addChild(group);
            return placed;
        }
        return group;
    }

    osg::ref_ptr<osg::StateSet> copy(const osg::StateSet& stateSet) const {
        osg::ref_ptr result = new osg::StateSet(stateSet, *this);
        result->setUserData(nullptr);
        return result;
    }

    osg::ref_ptr<osg::StateAttribute> copy(const osg::StateAttribute& attribute) const {
        if (clonesAsStock(attribute))
            return osg::clone(&attribute, *this);
        const auto* light = dynamic_cast<const osg::Light*>(&attribute);
        return light ? new osg::Light(*light, *this) : nullptr;
    }

    static osg::ref_ptr<osg::Image> copy(const osg::Image& image) {
        osg::ref_ptr result = new osg::Image(image, DEEP_COPY_ALL);
        if (image.getFileName().empty())
            result->setWriteHint(osg::Image::STORE_INLINE);
        return result;
    }

    static osg::ref_ptr<osg::Array> copy(const osg::Array& array) { return stockArray(array); }

    mutable std::unordered_map<const osg::Object*, osg::ref_ptr<osg::Object>> copies_;
};

} // namespace

void useStockArrays(osg::Geometry& geometry) {
    if (const osg::Array* vertices = geometry.getVertexArray())
        geometry.setVertexArray(stockArray(*vertices));
    if (const osg::Array* colors = geometry.getColorArray())
        geometry.setColorArray(stockArray(*colors));
    if (const osg::Array* normals = geometry.getNormalArray())
        geometry.setNormalArray(stockArray(*normals));
    if (const osg::Array* texCoords = geometry.getTexCoordArray(0))
        geometry.setTexCoordArray(0, stockArray(*texCoords));
}

osg::ref_ptr<osg::Node> makeStockCopy(const osg::Node& node) {
    const StockCopyOp copyOp;
    return copyOp(&node);
}

} // namespace kz::openscenegraph
