#pragma once

#include "ombix/Object.h"
#include "ombix/Types.h"
#include "vy/Array.h"

#include <map>
#include <vector>

/// Classes that a module defines at run time, with properties that are set by name. Host's thread only.
namespace ombix {

/// Who is asking. Each class has a client of its own, which may touch what the public may not.
class COSClient {};
const COSClient* COSGetPublicClient();

enum class MemberAccess { Public = 0, Private = 1 };

/// One property of a class: how it is described, and how it is read and written.
class COSPropInfo {
public:
    /// The one flag that this host acts on: the value lives in another property.
    static constexpr unsigned dependentFlag = 0x2000;

    struct Description {
        std::string name;
        std::string dataType;
        MemberAccess getAccess = MemberAccess::Public;
        MemberAccess setAccess = MemberAccess::Public;
        unsigned flags = 0;
        std::string text;
    };

    explicit COSPropInfo(Description description) : description_(std::move(description)) {}
    virtual ~COSPropInfo() = default;

    const Description& describe() const { return description_; }
    const std::string& getName() const { return description_.name; }
    const COSDataType& getDataType() const;

    /// Values stay their owner's. The handlers ignore an object of another class, whose value is empty.
    virtual COSValue getDefaultValue() const = 0;
    virtual COSValue get(const COSInterface& object) const = 0;
    virtual void set(const COSInterface& object, const COSValue& value) const = 0;
    /// Follows each set that was made through this property.
    virtual void afterSet(const COSInterface&) const {}

private:
    Description description_;
};

class COSMethodInfo {
public:
    virtual ~COSMethodInfo() = default;
    virtual const std::string& getName() const = 0;
    /// A constructor finds the new object in its first output.
    virtual void invoke(const COSClient* caller, std::span<const COSInterfacePtr> outputs,
                        std::span<const vyArray* const> inputs) const = 0;
};

/// A module's side of a class.
class COSClassInfo {
public:
    virtual ~COSClassInfo() = default;
    virtual std::string getName() const = 0;
    virtual std::string getDescription() const = 0;
    /// Adds the superclasses, properties and methods.
    virtual void define(COSClass& newClass) = 0;
    virtual Object* create(const COSInterfacePtr& reference) const = 0;
    virtual void destroy(Object* object) const = 0;

    const COSClient* getClient() const { return &client_; }

private:
    COSClient client_;
};

class COSClass {
public:
    /// Without an info, a class of the host that only serves as a superclass.
    explicit COSClass(std::string name, std::unique_ptr<COSClassInfo> info = nullptr)
        : name_(std::move(name)), info_(std::move(info)) {}

    const std::string& getName() const { return name_; }
    COSClassInfo* getClassInfo() const { return info_.get(); }

    void addSuperclass(const COSClass& superclass) { superclasses_.push_back(&superclass); }
    void addProperty(std::unique_ptr<COSPropInfo> property) { properties_.push_back(std::move(property)); }
    void addMethod(std::unique_ptr<COSMethodInfo> method) { methods_.push_back(std::move(method)); }

    const std::vector<const COSClass*>& getSuperclasses() const { return superclasses_; }
    const std::vector<std::unique_ptr<COSPropInfo>>& getProperties() const { return properties_; }
    /// Throws for an unknown name.
    const COSPropInfo& findProperty(std::string_view name) const;
    /// The method of the class's own name; null when it has none.
    const COSMethodInfo* findConstructor() const;

    /// A bare object, which has had neither its defaults nor its constructor.
    std::shared_ptr<Object> createObject() const;

private:
    std::string name_;
    std::unique_ptr<COSClassInfo> info_;
    std::vector<const COSClass*> superclasses_;
    std::vector<std::unique_ptr<COSPropInfo>> properties_;
    std::vector<std::unique_ptr<COSMethodInfo>> methods_;
};

class COSPackage {
public:
    /// Defines the class. The first of a name holds.
    void addClass(std::unique_ptr<COSClassInfo> info);
    /// Null for an unknown name.
    const COSClass* findClass(std::string_view name) const;

private:
    std::map<std::string, COSClass, std::less<>> classes_;
};

/// Checks the client's access, then runs the property's handlers.
void setProperty(const COSInterface& object, const COSPropInfo& property, const COSValue& value,
                 const COSClient* client);

/// As a user does it: by name, and with host arrays. Both throw for an unknown name.
void setProperty(const COSInterface& object, std::string_view name, const vyArray* value,
                 const COSClient* client = COSGetPublicClient());
vy::ArrayPtr getProperty(const COSInterface& object, std::string_view name);

} // namespace ombix
