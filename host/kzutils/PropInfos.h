#pragma once

#include "kzutils/KZHandle.h"
#include "kzutils/Property.h"
#include "ombix/Class.h"

#include <optional>

/// The parts that a class definition is put together from. `Owner` is the class's C++ class, whose
/// `doPostSet` hears of each change.
namespace kzutils {

/// A property that anybody may read, described by its name.
class PropInfoBase : public ombix::COSPropInfo {
public:
    PropInfoBase(const std::string& name, const std::string& dataType, unsigned flags,
                 ombix::MemberAccess setAccess = ombix::MemberAccess::Public);
};

/// A property whose default is made at the first request, from a text or else from its data type.
class DefaultingPropInfo : public PropInfoBase {
public:
    DefaultingPropInfo(const std::string& name, const char* dataType, unsigned flags,
                       ombix::MemberAccess setAccess, const char* defaultText)
        : PropInfoBase(name, dataType, flags, setAccess), defaultText_(defaultText) {}

    /// A failure is raised as "BadInitialValue", and the next request tries again.
    ombix::COSValue getDefaultValue() const override;

private:
    ombix::COSValue makeDefault() const;

    const char* defaultText_;
    mutable std::optional<ombix::OwnedValue> default_;
};

/// Throws the error that names what is wrong with a value that a property must not hold.
template <class Value>
using ValueCheck = void (*)(Value value);

/// "Name_I": holds the value in a field of the object. A value that the check refuses is not stored.
template <class Owner, class Value>
class InternalPropInfo final : public DefaultingPropInfo {
public:
    static constexpr unsigned flags = 0x64E;

    InternalPropInfo(const std::string& name, Property<Value> Owner::*field, const char* defaultText,
                     ValueCheck<Value> check)
        : DefaultingPropInfo(name + "_I", FieldTraits<Value>::dataType, flags, ombix::MemberAccess::Public,
                             defaultText),
          field_(field),
          check_(check) {}

    ombix::COSValue get(const ombix::COSInterface& object) const override {
        const Owner* owner = object.getPart<Owner>();
        return owner ? Property<Value>::carry((owner->*field_).get()) : ombix::COSValue();
    }

    void set(const ombix::COSInterface& object, const ombix::COSValue& value) const override {
        if (Owner* owner = object.getPart<Owner>()) {
            if (check_)
                check_(static_cast<Value>(std::any_cast<typename FieldTraits<Value>::Carried>(value)));
            const bool changed = !getDataType().isEqual(get(object), value);
            (owner->*field_).store(value);
            if (changed)
                owner->doPostSet();
        }
    }

private:
    Property<Value> Owner::*field_;
    ValueCheck<Value> check_;
};

/// "NameMode": only a return from manual to auto counts as a change.
template <class Owner, class Value>
class ModePropInfo final : public PropInfoBase {
public:
    using AutoManual = graphics::datatype::AutoManual;
    static constexpr unsigned flags = 0x24E;

    ModePropInfo(const std::string& name, Property<Value> Owner::*field)
        : PropInfoBase(name + "Mode", autoManualType, flags), field_(field) {}

    ombix::COSValue getDefaultValue() const override { return AutoManual::Auto; }

    ombix::COSValue get(const ombix::COSInterface& object) const override {
        const Owner* owner = object.getPart<Owner>();
        return owner ? (owner->*field_).mode : getDefaultValue();
    }

    void set(const ombix::COSInterface& object, const ombix::COSValue& value) const override {
        if (Owner* owner = object.getPart<Owner>()) {
            const auto mode = std::any_cast<AutoManual>(value);
            const AutoManual former = std::exchange((owner->*field_).mode, mode);
            if (former != AutoManual::Auto && mode != AutoManual::Manual)
                owner->doPostSet();
        }
    }

private:
    Property<Value> Owner::*field_;
};

/// "Name": what a user sets. It passes the value on to the stored property and makes the mode manual.
class DependentPropInfo final : public PropInfoBase {
public:
    static constexpr unsigned flags = 0x2E44;

    DependentPropInfo(const std::string& name, const COSPropInfo& stored, const COSPropInfo& mode)
        : PropInfoBase(name, stored.describe().dataType, flags), stored_(stored), mode_(mode) {}

    ombix::COSValue getDefaultValue() const override { return stored_.getDefaultValue(); }
    ombix::COSValue get(const ombix::COSInterface& object) const override { return stored_.get(object); }
    void set(const ombix::COSInterface& object, const ombix::COSValue& value) const override {
        stored_.set(object, value);
    }
    void afterSet(const ombix::COSInterface& object) const override;

private:
    const COSPropInfo& stored_;
    const COSPropInfo& mode_;
};

/// A property that the object computes, and that only its own class may set.
template <class Owner>
class StubPropInfo final : public DefaultingPropInfo {
public:
    using Getter = ombix::COSValue (Owner::*)();
    using Setter = void (Owner::*)(const ombix::COSValue&);
    static constexpr unsigned flags = 0x24E;

    StubPropInfo(const std::string& name, const char* dataType, Getter getter, Setter setter)
        : DefaultingPropInfo(name, dataType, flags, ombix::MemberAccess::Private, nullptr),
          getter_(getter),
          setter_(setter) {}

    ombix::COSValue get(const ombix::COSInterface& object) const override {
        Owner* owner = object.getPart<Owner>();
        return owner ? (owner->*getter_)() : ombix::COSValue();
    }

    void set(const ombix::COSInterface& object, const ombix::COSValue& value) const override {
        if (Owner* owner = object.getPart<Owner>()) {
            (owner->*setter_)(value);
            if (!object.isBeingDeleted())
                owner->doPostSet();
        }
    }

private:
    Getter getter_;
    Setter setter_;
};

/// Adds the three properties that stand for one field: "Name", "NameMode" and "Name_I".
template <class Owner, class Value>
void addUserProperty(ombix::COSClass& owner, const std::string& name, Property<Value> Owner::*field,
                     const char* defaultText = nullptr, ValueCheck<Value> check = nullptr) {
    auto mode = std::make_unique<ModePropInfo<Owner, Value>>(name, field);
    auto stored = std::make_unique<InternalPropInfo<Owner, Value>>(name, field, defaultText, check);
    owner.addProperty(std::make_unique<DependentPropInfo>(name, *stored, *mode));
    owner.addProperty(std::move(mode));
    owner.addProperty(std::move(stored));
}

/// The public constructor, which takes property names and values in turn.
class ObjectCtorMI final : public ombix::COSMethodInfo {
public:
    explicit ObjectCtorMI(const ombix::COSClass& owner) : owner_(owner) {}

    const std::string& getName() const override { return owner_.getName(); }
    void invoke(const ombix::COSClient* caller, std::span<const ombix::COSInterfacePtr> outputs,
                std::span<const vyArray* const> inputs) const override;

private:
    const ombix::COSClass& owner_;
};

} // namespace kzutils
