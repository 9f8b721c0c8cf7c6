#pragma once

#include "objects/GeneratedNode.h"
#include "scene/Vocabulary.h"

#include <osg/Node>

#include <unordered_set>

namespace graphics::primitive::world::osg {

/// A 3-D model from a file, drawn in one colour and lit by the lights of its camera. A copy owns copies of
/// the values, and reads the file for itself.
class VANTOR_EXPORT ModelFile final : public GeneratedNode<ModelFile, mixin::Pickable> {
public:
    static const char* getClassName() { return "ModelFile"; }
    static void defineProperties(ombix::COSClass& modelClass);

    VANTOR_USER_PROPERTY(const char*, FileName)
    /// One RGB or RGBA colour, a row or a column of numbers. Anything else is refused with the property
    /// error for "Color", and the former colour stays.
    VANTOR_USER_PROPERTY(const vyArray*, Color)
    VANTOR_USER_PROPERTY(float, AmbientStrength)
    VANTOR_USER_PROPERTY(float, DiffuseStrength)
    VANTOR_USER_PROPERTY(float, SpecularStrength)
    VANTOR_USER_PROPERTY(float, SpecularExponent)
    VANTOR_USER_PROPERTY(float, SpecularColorReflectance)

    /// These read the file when the bounds are unknown or the name has changed, and throw a
    /// `FailedToLoadModelException` each time that fails.
    const gui_objects::BoundingVolume& getBoundingVolume();
    gui_objects::BoundingVolume GetCoordinateExtents() override;
    void updateBounds();
    /// Refused to the public, and without effect for the class itself.
    void setBoundingVolume(const gui_objects::BoundingVolume& volume, ClientEnum client);

    /// The model, which stays this object's and must not be changed; null when there is none. The file is
    /// read only when the name has changed, so a failure is thrown once.
    ::osg::Node* getNode();

    void Setup(const ombix::COSInterfacePtr& self) override;
    void doReset(const ombix::COSInterfacePtr& self) override;
    void doSetup();
    /// Drops the model.
    void doTeardown() { cache_.clear(); }
    /// Drops the models of all objects, which read their files again when next asked.
    static void releaseCachedModels();

    ombix::COSValue getBoundingVolumeImpl();
    void setBoundingVolumeImpl(const ombix::COSValue&) {}
    /// What is stored while the bounds are unknown.
    static gui_objects::BoundingVolume destroyBoundingVolumeImpl() { return {}; }

private:
    /// Known to `releaseCachedModels`. Host's thread only.
    struct ModelCache {
        ModelCache();
        ModelCache(const ModelCache&) : ModelCache() {}
        ModelCache& operator=(const ModelCache&) {
            clear();
            return *this;
        }
        ~ModelCache();
        static std::unordered_set<ModelCache*>& all();
        void clear() {
            fileName.clear();
            node = nullptr;
        }

        std::string fileName; ///< the name last tried
        ::osg::ref_ptr<::osg::Node> node;
    };

    std::string_view fileNameOrEmpty() const { return getFileName() ? getFileName() : ""; }
    bool isModelStale() const { return cache_.fileName != fileNameOrEmpty(); }
    void loadModel();

    gui_objects::BoundingVolume boundingVolume_;
    ModelCache cache_;
};

void registerModelFileClass();

} // namespace graphics::primitive::world::osg
