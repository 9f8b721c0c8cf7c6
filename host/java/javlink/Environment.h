#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <variant>

namespace javlink {

/// Pointers to these are Java references.
struct Object {};
struct Class : Object {};

} // namespace javlink

namespace jdraw {

struct JObjectDtor {
    static void destroy(javlink::Object* reference) noexcept;
    void operator()(javlink::Object* reference) const noexcept { destroy(reference); }
};
using JClassDtor = JObjectDtor;

/// Owned references. Any thread may use and release them.
using JObject = std::unique_ptr<javlink::Object, JObjectDtor>;
using JClass = std::unique_ptr<javlink::Class, JClassDtor>;

} // namespace jdraw

namespace javlink {

/// Identifies a member of a class. It needs no release.
struct Member {
    enum class Kind { Constructor, Method, StaticMethod, Field, StaticField };

    void* id = nullptr;
    Kind kind{};
    char resultType = 'V'; ///< of a method, as its signature spells it

    explicit operator bool() const { return id != nullptr; }
};

/// Must be of the very type that the signature names. Java receives copies of texts and spans.
using Argument = std::variant<bool, std::int32_t, std::int64_t, double, Object*, std::u16string_view,
                              std::span<const std::int32_t>, std::span<const double>>;
using Result = std::variant<std::monostate, bool, std::int32_t, jdraw::JObject>;

/// What the `xrj` functions need of a virtual machine. Its one implementation alone needs a JDK to compile.
class Environment {
public:
    virtual ~Environment() = default;

    /// False when the machine refuses the calling thread, which otherwise stays attached until it ends.
    virtual bool attachThread() = 0;

    virtual jdraw::JClass findClass(std::string_view dottedName) = 0;
    virtual jdraw::JClass getObjectClass(Object* object) = 0;
    virtual Member findMember(Class* owner, Member::Kind kind, const char* name, const char* signature) = 0;

    virtual Result call(Object* target, Member method, std::span<const Argument> arguments) = 0;
    virtual void setBooleanField(Object* target, Member field, bool value) = 0;
    virtual std::int32_t getStaticIntField(Class* owner, Member field) = 0;

    virtual std::size_t getArrayLength(Object* array) = 0;
    virtual void* pinArray(Object* array) = 0;
    virtual void unpinArray(Object* array, void* elements) = 0;

    virtual void release(Object* reference) = 0;
};

/// Starts a headless virtual machine with the host's classes, or prints why not and gives null. Once only:
/// a process cannot have a second, so the machine lasts until the process exits.
Environment* startVirtualMachine();

} // namespace javlink
