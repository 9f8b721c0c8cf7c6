/*
 * Registers a model node with the host, and reads its file and measures its bounds only when they
 * are asked for. The name last tried is kept beside the model, so a changed file name makes the
 * model stale and the next request loads it afresh. Each cache enters itself in one shared set,
 * through which all models can be dropped together.
 */
#include "objects/ModelFile.h"

#include "gui_objects/ArrayErrors.h"
#include "kzcore/Exceptions.h"
#include "objects/Models.h"

#include <algorithm>

namespace graphics::primitive::world::osg {

using gui_objects::BoundingVolume;
using namespace kz::openscenegraph;

namespace {

/// One RGB or RGBA colour, as a row or a column of numbers; null is no colour at all. The renderer takes no
/// int8 for colours.
void checkColor(const vyArray* color) {
    if (!color)
        return;
    const vyClassID classID = vyGetClassID(color);
    // The range test relies on the numeric classes standing together in the enumeration, with int8
    // taken out by hand.
    if (classID < vyDOUBLE_CLASS || classID > vyUINT64_CLASS || classID == vyINT8_CLASS)
        throw kz::PropertyException("Color", gui_objects::InvalidArrayClassException());
    constexpr std::size_t rgb = 3, rgba = 4;
    const std::size_t count = vyGetNumberOfElements(color);
    // A 1 x 3 or 4 x 1 array passes. A 2 x 2 one has four elements, but its smaller side is 2, so
    // it is refused.
    if (vyGetNumberOfDimensions(color) != 2 || std::min(vyGetM(color), vyGetN(color)) != 1 || count < rgb ||
        count > rgba)
        throw kz::PropertyException("Color", gui_objects::InvalidArrayShapeException());
}

} // namespace

ModelFile::ModelCache::ModelCache() {
    all().insert(this);
}

// Without this, `releaseCachedModels` would follow a dangling pointer.
ModelFile::ModelCache::~ModelCache() {
    all().erase(this);
}

std::unordered_set<ModelFile::ModelCache*>& ModelFile::ModelCache::all() {
    // Never destroyed: a cache may be made or destroyed after the library has ended.
    static auto& caches = *new std::unordered_set<ModelCache*>;
    return caches;
}

// Clearing a cache does not alter the set, so the loop is undisturbed. The stored bounds stay, but
// the emptied name no longer matches a non-empty file name, so `updateBounds` reads again.
void ModelFile::releaseCachedModels() {
    for (ModelCache* cache : ModelCache::all())
        cache->clear();
}

void ModelFile::defineProperties(ombix::COSClass& modelClass) {
    using kzutils::addUserProperty;
    addUserProperty(modelClass, "FileName", &ModelFile::FileName_);
    addUserProperty(modelClass, "Color", &ModelFile::Color_, nullptr, checkColor);
    addUserProperty(modelClass, "AmbientStrength", &ModelFile::AmbientStrength_, "0.3");
    addUserProperty(modelClass, "DiffuseStrength", &ModelFile::DiffuseStrength_, "0.6");
    addUserProperty(modelClass, "SpecularStrength", &ModelFile::SpecularStrength_, "0.9");
    addUserProperty(modelClass, "SpecularExponent", &ModelFile::SpecularExponent_, "10.0");
    addUserProperty(modelClass, "SpecularColorReflectance", &ModelFile::SpecularColorReflectance_, "1.0");
    modelClass.addProperty(std::make_unique<kzutils::StubPropInfo<ModelFile>>(
        "BoundingVolume", kzutils::boundingVolumeType, &ModelFile::getBoundingVolumeImpl,
        &ModelFile::setBoundingVolumeImpl));
}

void registerModelFileClass() {
    getPackage().addClass(std::make_unique<ModelFile::COSInfo>());
}

void ModelFile::Setup(const ombix::COSInterfacePtr& self) {
    GeneratedNode::Setup(self);
    doSetup();
}

void ModelFile::doSetup() {
    addDependencyConsumed(vy::ArrayPtr(vyCreateString("lighting")).get());
}

void ModelFile::doReset(const ombix::COSInterfacePtr& self) {
    GeneratedNode::doReset(self);
    doSetup();
}

// The order matters when `readModel` throws: by then the bounds are unknown, the new name is noted
// and the old model is let go. `getNode` then finds the name unchanged and returns null without
// another read, whereas `updateBounds` sees empty bounds and tries again.
void ModelFile::loadModel() {
    boundingVolume_ = destroyBoundingVolumeImpl();
    cache_.fileName = fileNameOrEmpty();
    cache_.node = nullptr;
    cache_.node = readModel(cache_.fileName);
}

::osg::Node* ModelFile::getNode() {
    if (isModelStale())
        loadModel();
    return cache_.node.get();
}

void ModelFile::updateBounds() {
    if (fileNameOrEmpty().empty() || (!boundingVolume_.isEmpty() && !isModelStale()))
        return;
    loadModel();
    try {
        boundingVolume_ = computeBounds(*cache_.node);
    } catch (const InvalidTreeForBoundsException&) {
        BadBoundingVolumeException().invoke();
        // A bounding sphere of radius 2 about the origin gives a box from -2 to 2 on each axis,
        // which may be larger than the model.
        boundingVolume_ = computeLooseBounds(*cache_.node);
    }
}

ombix::COSValue ModelFile::getBoundingVolumeImpl() {
    return &getBoundingVolume();
}

const BoundingVolume& ModelFile::getBoundingVolume() {
    updateBounds();
    return boundingVolume_;
}

BoundingVolume ModelFile::GetCoordinateExtents() {
    return getBoundingVolume();
}

// Passes the plain name for either client, unlike `setValue`, which would add "_I" for the private
// one.
void ModelFile::setBoundingVolume(const BoundingVolume& volume, ClientEnum client) {
    setThroughHost("BoundingVolume", &volume, client);
}

} // namespace graphics::primitive::world::osg
