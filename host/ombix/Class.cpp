/*
 * Finds classes, properties and constructors by name, and carries property values between arrays
 * and their data types. A set by name looks up the property, checks access, converts the array and
 * then joins the typed `setProperty`; a read converts the other way. Failures surface as
 * exceptions, mostly keyed "KORVAX:ombix".
 */
#include "ombix/Class.h"

#include "services/Exceptions.h"

#include <algorithm>

namespace ombix {
namespace {

template <services::FixedText Name>
using Error = fl::except::Exception<fl::except::Key<"KORVAX:ombix", Name>>;

const COSPropInfo& findProperty(const COSInterface& object, std::string_view name) {
    if (!object.getClass())
        throw Error<"UnknownProperty">(name);
    return object.getClass()->findProperty(name);
}

void checkSetAccess(const COSInterface& object, const COSPropInfo& property, const COSClient* client) {
    // Clients are told apart by address. An object without a class has no client of its own, so
    // only its public properties can be set.
    const bool isOwnClient = object.getClass() && client == object.getClass()->getClassInfo()->getClient();
    if (property.describe().setAccess != MemberAccess::Public && !isOwnClient)
        throw Error<"SetRefused">(property.getName());
}

COSValue convert(const COSPropInfo& property, const COSValue& value, const std::string& from,
                 const std::string& to) {
    const COSTypeRepository::Conversion conversion = COSTypeRepository::getConversion(from, to);
    // A conversion that does not exist and one that refuses the value both end as an empty value,
    // and so as "WrongType".
    COSValue converted = conversion ? conversion(value) : COSValue();
    if (!converted.has_value())
        throw Error<"WrongType">(property.getName(), property.describe().dataType);
    return converted;
}

} // namespace

const COSClient* COSGetPublicClient() {
    // One object for the whole process, since its address is its identity.
    static const COSClient client;
    return &client;
}

const COSDataType& COSPropInfo::getDataType() const {
    if (const COSDataType* type = COSTypeRepository::getType(description_.dataType))
        return *type;
    throw fl::except::InternalException<"A property's data type is not registered">();
}

const COSPropInfo& COSClass::findProperty(std::string_view name) const {
    const auto found = std::ranges::find(properties_, name, &COSPropInfo::getName);
    if (found == properties_.end())
        throw Error<"UnknownProperty">(name);
    return **found;
}

const COSMethodInfo* COSClass::findConstructor() const {
    // A constructor is the method that bears the name of its class, as `ObjectCtorMI` does.
    const auto found = std::ranges::find(methods_, name_, &COSMethodInfo::getName);
    return found != methods_.end() ? found->get() : nullptr;
}

std::shared_ptr<Object> COSClass::createObject() const {
    // The reference starts without an object, but already knows its class while `create` runs.
    const auto reference = std::make_shared<COSInterface>(nullptr, this);
    // The deleter keeps the reference alive and uses this class, which must therefore outlive the
    // object. Marking comes before destruction so that a setter run meanwhile can tell, as
    // `StubPropInfo` does to leave out `doPostSet`.
    return {info_->create(reference), [this, reference](Object* object) {
                reference->markBeingDeleted();
                info_->destroy(object);
            }};
}

void COSPackage::addClass(std::unique_ptr<COSClassInfo> info) {
    const std::string name = info->getName();
    // A second class of the same name is dropped and the first stays. `define` runs only on the
    // entry in the map, so that references taken to the class, as by `ObjectCtorMI`, point at its
    // final place.
    if (const auto [entry, added] = classes_.try_emplace(name, name, std::move(info)); added)
        entry->second.getClassInfo()->define(entry->second);
}

const COSClass* COSPackage::findClass(std::string_view name) const {
    const auto found = classes_.find(name);
    return found != classes_.end() ? &found->second : nullptr;
}

void setProperty(const COSInterface& object, const COSPropInfo& property, const COSValue& value,
                 const COSClient* client) {
    // The order matters: a refused client changes nothing, and `afterSet` is skipped if `set`
    // throws.
    checkSetAccess(object, property, client);
    property.set(object, value);
    property.afterSet(object);
}

void setProperty(const COSInterface& object, std::string_view name, const vyArray* value,
                 const COSClient* client) {
    const COSPropInfo& property = findProperty(object, name);
    // Checked before the conversion too, so that a refused client gets "SetRefused" even when the
    // value has the wrong type.
    checkSetAccess(object, property, client);
    // Owns the converted value only until this call ends, so a property that keeps it must copy
    // it, as `Property::store` does.
    const OwnedValue converted(property.getDataType(),
                               convert(property, value, anyType, property.describe().dataType));
    setProperty(object, property, converted.get(), client);
}

vy::ArrayPtr getProperty(const COSInterface& object, std::string_view name) {
    const COSPropInfo& property = findProperty(object, name);
    const COSValue array = convert(property, property.get(object), property.describe().dataType, anyType);
    // The conversion made a new array, which now belongs to the caller; the cast removes the const
    // it travelled with.
    return vy::ArrayPtr(const_cast<vyArray*>(std::any_cast<const vyArray*>(array)));
}

} // namespace ombix
