/*
 * Gives a host class its registration record, its lifecycle hooks and setters that go through the
 * host, with the concrete class passed in as `Self` so that its name and property list are found
 * at compile time. The nested class info describes the class to the host, and makes and deletes
 * its objects. A setter does not write its field itself: it finds the property by name in the
 * registered class and hands the value to the host, while a getter reads the field directly. The
 * class must therefore be registered before setters are used.
 */
#pragma once

#include "graphics/SceneNode.h"
#include "kzcore/OsgPackage.h"
#include "kzutils/PropInfos.h"

namespace graphics::primitive::world::osg {

/// All that the library's host classes have in common: their registration, their hooks, and the road that a
/// value takes from a setter through the host to its field. `Self` adds `getClassName`, its fields, and
/// `defineProperties`, which lists them. Host's thread only.
template <class Self, class... Mixins>
class GeneratedNode : public SceneNode, public Mixins... {
public:
    using AutoManual = datatype::AutoManual;
    using ClientEnum = datatype::ClientEnum;

    /// Null until the class is registered.
    static const ombix::COSClass* getClassInstance() { return getPackage().findClass(Self::getClassName()); }

    // Needs the class to be registered, since the pointer from `getClassInstance` is dereferenced
    // at once.
    const ombix::COSClient* getPrivateClient() const override {
        return getClassInstance()->getClassInfo()->getClient();
    }

    gui_objects::Cookie doCreate(kz::SceneClient& client, kz::UpdateState& state) override {
        return createPeer(Self::getClassName(), client, state);
    }

    // The comma fold runs the mixins in the order of the template's list, after the base; with no
    // mixins it is empty and only the base is set up.
    void Setup(const ombix::COSInterfacePtr& self) override {
        SceneNode::Setup(self);
        (Mixins::Setup(self), ...);
    }

    void SetupFailed(const ombix::COSInterfacePtr& self) override {
        SceneNode::SetupFailed(self);
        (Mixins::SetupFailed(self), ...);
    }

    // Liveness is tested once, ahead of the whole chain. The fold starts from the base's call, so
    // for mixins A and B the order is base, A, B.
    void CreationComplete(const ombix::COSInterfacePtr& self) override {
        if (isLive(self))
            (SceneNode::CreationComplete(self), ..., Mixins::CreationComplete(self));
    }

    void ApplyingDefaults(const ombix::COSInterfacePtr& self) override {
        if (isLive(self))
            (SceneNode::ApplyingDefaults(self), ..., Mixins::ApplyingDefaults(self));
    }

    void DefaultsApplied(const ombix::COSInterfacePtr& self, bool isNew) override {
        if (isLive(self))
            (SceneNode::DefaultsApplied(self, isNew), ..., Mixins::DefaultsApplied(self, isNew));
    }

    // The parent's defaults are applied last, so that the steps before cannot wipe them; without a
    // parent that step is left out. A class that overrides this, such as `ModelFile`, calls it
    // first and then repeats its own setup.
    void doReset(const ombix::COSInterfacePtr& self) override {
        if (!isLive(self))
            return;
        SceneNode::doReset(self);
        clearDefaultProperty();
        if (getParent())
            applyDefaultProperties(*getParent(), true);
    }

    class COSInfo final : public ombix::COSClassInfo {
        std::string getName() const override { return Self::getClassName(); }
        std::string getDescription() const override { return "TODO: Fill in Description"; }

        void define(ombix::COSClass& newClass) override {
            newClass.addSuperclass(SceneNode::getClassInstance());
            (newClass.addSuperclass(Mixins::getClassInstance()), ...);
            Self::defineProperties(newClass);
            newClass.addMethod(std::make_unique<kzutils::ObjectCtorMI>(newClass));
        }

        // The reference is set before the object is handed out, because the setters reach the host
        // through `getCOSReference`. `Self` needs a default constructor, and the raw pointer is
        // meant to come back to `destroy`.
        ombix::Object* create(const ombix::COSInterfacePtr& reference) const override {
            auto* object = new Self;
            object->setCOSReference(reference);
            return object;
        }

        // Pairs with the plain `new` in `create`. Deleting through the base pointer needs a
        // virtual destructor in `ombix::Object`.
        void destroy(ombix::Object* object) const override { delete object; }
    };

protected:
    /// The public sets the property "Name", which makes it manual; the class itself sets "Name_I".
    template <class Value>
    void setValue(const std::string& name, Value value, ClientEnum client) {
        // For "Color", a public call sets "Color" and a private one "Color_I". The same `client`
        // goes on to `setThroughHost`, so name and client always agree.
        setThroughHost(client == ClientEnum::Private ? name + "_I" : name,
                       kzutils::Property<Value>::carry(value), client);
    }

    void setMode(const std::string& name, AutoManual mode) {
        // For "FileName" this sets "FileNameMode". There is no private form here: the name gets no
        // suffix and the client is the public one.
        setThroughHost(name + "Mode", mode, ClientEnum::Public);
    }

    // `name` is looked up as given, so any suffix must already be on it. Going through the
    // property and not straight to the field is what brings in checks such as `checkColor`.
    void setThroughHost(const std::string& name, const ombix::COSValue& value, ClientEnum client) {
        ombix::setProperty(*getCOSReference(), getClassInstance()->findProperty(name), value,
                           client == ClientEnum::Private ? getPrivateClient() : ombix::COSGetPublicClient());
    }

private:
    // The null test must come first, as the other two use the reference. An object whose deletion
    // has only begun already counts as gone.
    static bool isLive(const ombix::COSInterfacePtr& self) {
        return self && !self->isDeleted() && !self->isBeingDeleted();
    }
};

} // namespace graphics::primitive::world::osg

/// Declares the field of a user property, and its four accessors: `setName`, `getName`, `setNameMode` and
/// `getNameMode`. Only a macro can make those names. It leaves the class in its public section.
// NOLINTBEGIN(bugprone-macro-parentheses): the arguments are a type and a name
#define VANTOR_USER_PROPERTY(Type, Name)                                                                     \
private:                                                                                                     \
    kzutils::Property<Type> Name##_;                                                                         \
                                                                                                             \
public:                                                                                                      \
    void set##Name(Type value, ClientEnum client) {                                                          \
        setValue(#Name, value, client);                                                                      \
    }                                                                                                        \
    Type get##Name() const {                                                                                 \
        return Name##_.get();                                                                                \
    }                                                                                                        \
    void set##Name##Mode(AutoManual mode) {                                                                  \
        setMode(#Name, mode);                                                                                \
    }                                                                                                        \
    AutoManual get##Name##Mode() const {                                                                     \
        return Name##_.mode;                                                                                 \
    }
// NOLINTEND(bugprone-macro-parentheses)
