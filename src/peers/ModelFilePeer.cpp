/*
 * Wraps a loaded model in a group and imposes the object's colour, lighting and transparency on
 * it. A builder that lives for one call copies the model's nodes and writes its state to the root
 * of that copy, overriding what the file itself sets further down. The winding of the faces is
 * handled apart, on the group, because it depends on the visitor that culls it. The group stays
 * empty when the object is invisible, has an alpha of 0 or fails to load.
 */
#include "peers/ModelFilePeer.h"

#include "arrays/Conversions.h"
#include "graphics/UpdateState.h"
#include "objects/ModelFile.h"
#include "objects/Models.h"
#include "peers/Lighting.h"
#include "peers/PeerState.h"
#include "peers/PropertyErrors.h"
#include "peers/StateCullCallback.h"
#include "scene/Layers.h"
#include "scene/VisitorRecords.h"

#include <osg/BlendFunc>
#include <osg/FrontFace>
#include <osg/ShadeModel>

namespace kz::openscenegraph {
namespace {

using graphics::primitive::world::osg::ModelFile;

// Off is imposed as firmly as on: the result for false switches a mode off even where the model's
// own state sets switch it on.
unsigned overriding(bool on) {
    return osg::StateAttribute::OVERRIDE | (on ? osg::StateAttribute::ON : osg::StateAttribute::OFF);
}

// PROTECTED keeps an overriding state set higher up from replacing the winding.
void setFrontFace(osg::StateSet& stateSet, bool flipped) {
    stateSet.setAttribute(
        new osg::FrontFace(flipped ? osg::FrontFace::CLOCKWISE : osg::FrontFace::COUNTER_CLOCKWISE),
        osg::StateAttribute::PROTECTED);
}

/// The faces of a model run counter-clockwise, unlike the host's, and a flip reverses that.
class ModelFileCullCallback : public StateCullCallback {
public:
    // The flip is asked of each visitor, so one peer can be culled upright for one and flipped for
    // another. A new state set each time keeps these traversals from changing each other's
    // winding.
    void cull(osg::Node& node, osgUtil::CullVisitor& visitor) override {
        const osg::ref_ptr winding = new osg::StateSet;
        setFrontFace(*winding, isFlipY(visitor));
        traverseUnder(winding, node, visitor);
    }
};

/// Drawing, peeling and picking all write to nodes and state sets, on the thread of their canvas.
osg::ref_ptr<osg::Node> copyAllButTheData(const osg::Node& model) {
    // Nodes, drawables and state sets are copied, because the builder writes to the root's state
    // set and must leave the loaded model as it was. Arrays, primitive sets and images stay shared
    // with that model, so nothing may write to them through the copy.
    constexpr unsigned data =
        osg::CopyOp::DEEP_COPY_ARRAYS | osg::CopyOp::DEEP_COPY_PRIMITIVES | osg::CopyOp::DEEP_COPY_IMAGES;
    return osg::clone(&model, osg::CopyOp(osg::CopyOp::DEEP_COPY_ALL & ~data));
}

class ModelFilePeerBuilder {
public:
    ModelFilePeerBuilder(ModelFile& modelFile, const PeerRequest& request)
        : modelFile_(modelFile), request_(request) {
        copyColorsToVec4f(&color_, modelFile.getColor(), 1, 0);
    }

    LeafPeer build() {
        const osg::ref_ptr top = new osg::Group;
        top->setCullCallback(new ModelFileCullCallback);
        setFrontFace(*top->getOrCreateStateSet(), false); // for the painter, which sees no cull state
        addNodeDescription(*top, modelFile_);

        // The tests run before load, so a bad file goes unreported as long as the object is
        // invisible or its alpha is 0.
        if (const osg::Node* loaded = modelFile_.getVisible() && color_.a() > 0 ? load() : nullptr) {
            const osg::ref_ptr<osg::Node> model = copyAllButTheData(*loaded);
            fill(*model->getOrCreateStateSet());
            top->addChild(model);
            attachNodeUserData(*top, request_.sceneNodeId);

            // Without a layer of its own it would be drawn again before and after a peel.
            const bool drawn = state_.isVisibleInState();
            // The object's own visibility was settled above, so only the update state decides
            // whether it is drawn. A model that is not drawn can still be pickable, if its setting
            // is neither None nor Visible.
            makeNodeMask(*top, isPickable(modelFile_.getPickableParts(), drawn, state_), drawn,
                         Layer::Middle);
        }
        return top;
    }

private:
    const osg::Node* load() {
        try {
            return modelFile_.getNode();
        } catch (const FailedToLoadModelException& error) {
            // Reporting instead of throwing lets build go on and return the empty group. Other
            // exceptions pass through.
            state_.reportException(makeSceneNodeException(modelFile_.getCOSReference(),
                                                          makePropertyException("FileName", error)));
            return nullptr;
        }
    }

    void fill(osg::StateSet& stateSet) const {
        stateSet.setAttributeAndModes(lit_ ? makeMaterial() : makeUnlitMaterial(color_), overriding(true));
        setLighting(stateSet);
        // Scaling in the model view matrix also changes the length of normals, which would make
        // lit faces too bright or too dark.
        stateSet.setMode(GL_NORMALIZE, overriding(lit_));
        stateSet.setAttributeAndModes(new osg::ShadeModel(osg::ShadeModel::SMOOTH), overriding(true));

        const bool transparent = color_.a() < 1;
        setLayerRenderBin(stateSet, Layer::Middle, transparent, state_.isDepthSortOn());
        // An alpha of 0.5 forces blending on, and an alpha of 1 forces it off, even if the file
        // asks for it.
        stateSet.setAttributeAndModes(new osg::BlendFunc, overriding(transparent));
    }

    osg::ref_ptr<osg::Material> makeMaterial() const {
        osg::ref_ptr<osg::Material> material =
            makeLitMaterial(color_, {.ambientStrength = modelFile_.getAmbientStrength(),
                                     .diffuseStrength = modelFile_.getDiffuseStrength(),
                                     .specularStrength = modelFile_.getSpecularStrength(),
                                     .specularColorReflectance = modelFile_.getSpecularColorReflectance()});
        // A model's exponent is OpenGL's shininess as it stands.
        constexpr float maxShininess = 128;
        // This replaces the shininess that makeLitMaterial derived from a default exponent. An
        // exponent of 40 stays 40 here, where the conversion there would make it 128.
        material->setShininess(osg::Material::FRONT_AND_BACK,
                               clampToRange(0, modelFile_.getSpecularExponent(), maxShininess));
        return material;
    }

    void setLighting(osg::StateSet& stateSet) const {
        if (!lit_)
            return stateSet.setAttributeAndModes(new osg::LightModel, overriding(false));

        const osg::ref_ptr<osg::LightModel> lightModel = makeLightModel(*state_.getCamera());
        // Back faces are lit with their normals reversed. OpenGL tells back from front by the
        // winding, so the lighting too relies on the front face that the cull callback sets.
        lightModel->setTwoSided(true);
        stateSet.setAttributeAndModes(lightModel, overriding(true));
        stateSet.setMode(GL_LIGHTING, overriding(true));
        for (const auto& light : makeCameraLights(*state_.getCamera()))
            stateSet.setAttributeAndModes(light, overriding(true));
    }

    ModelFile& modelFile_;
    const PeerRequest& request_;
    // Members are initialised in the order of their declaration: state_ needs request_, and lit_
    // needs state_, so these lines must not be reordered.
    const UpdateState& state_ = request_.state;
    const bool lit_ = state_.isLightingOn();
    osg::Vec4f color_{1, 1, 0, 1}; ///< yellow, unless the object's colour can be read
};

} // namespace

// The builder keeps references to both arguments, which is sound because it is gone when this call
// returns.
LeafPeer createModelFilePeer(ModelFile& modelFile, const PeerRequest& request) {
    return ModelFilePeerBuilder(modelFile, request).build();
}

} // namespace kz::openscenegraph
