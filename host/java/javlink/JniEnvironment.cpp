/*
 * Carries out the requests of `Environment` through JNI, in a virtual machine loaded and started
 * at run time. `startVirtualMachine` makes the machine and wraps it in a `JniEnvironment`; a
 * thread must then pass `attachThread` before any other operation, as `env()` gives it null until
 * then. Look-ups and calls work within a `Frame`, which turns Java exceptions into `JavaException`
 * and lifts results into global references before the local ones are dropped. Field access, array
 * access and `release` create no local references and use the thread's `JNIEnv` directly.
 */
#include "java/javlink/Javlink.h"
#include "services/Java.h"
#include "services/System.h"
#include "vy/Unicode.h"

#include <jni.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <vector>

namespace javlink {
namespace {

using Kind = Member::Kind;

constexpr jint jniVersion = JNI_VERSION_10;

/// What the user must know although no caller can be told: it goes to standard error.
void complain(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
}

template <class Reference = jobject>
Reference toJni(Object* reference) {
    return reinterpret_cast<Reference>(reference);
}

/// One operation's use of JNI. A thread that Java did not call never returns to it, so its local references
/// would pile up; the frame drops them.
class Frame {
public:
    explicit Frame(JNIEnv* env) : env_(env) {
        constexpr jint capacity = 16;
        if (env_->PushLocalFrame(capacity) != JNI_OK) {
            // A failed push leaves an `OutOfMemoryError` pending, which must not linger for the
            // next JNI call. As the constructor throws, the destructor will not run, so no frame
            // is popped that was not pushed.
            env_->ExceptionClear();
            throw std::bad_alloc();
        }
    }
    ~Frame() { env_->PopLocalFrame(nullptr); }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    JNIEnv* operator->() const { return env_; }

    /// Clears Java's pending exception, and throws it unless it is of the expected class.
    void check(const char* expectedClass = nullptr) const {
        jthrowable thrown = env_->ExceptionOccurred();
        if (!thrown)
            return;
        // Cleared before anything else, since `FindClass`, `IsInstanceOf` and the calls in
        // `describe` must not be made while an exception is pending. An exception of the expected
        // class ends here silently, and the caller goes by the null result instead.
        env_->ExceptionClear();
        if (!expectedClass || !env_->IsInstanceOf(thrown, env_->FindClass(expectedClass)))
            throw JavaException(describe(thrown));
    }

    template <class Value>
    Value checked(Value value) const {
        // The argument has been evaluated by now, so in `checked(env_->NewString(...))` the JNI
        // call comes first and the test for its exception second.
        check();
        return value;
    }

    /// Makes a reference that outlives the frame.
    template <class Owner = jdraw::JObject>
    Owner keep(jobject local) const {
        // A null `local` without an exception stays null, as `NewGlobalRef` gives null for null.
        // That is how an absent class or a null answer from Java becomes an empty owner.
        return Owner(reinterpret_cast<typename Owner::pointer>(env_->NewGlobalRef(checked(local))));
    }

    // A `jvalue` is a union without a tag, and Java reads the member that the method's signature
    // implies. Each overload must therefore fill the member of its own type: an `std::int32_t`
    // passed for a Java `long` would not be widened.
    jvalue convert(bool value) const { return {.z = value}; }
    jvalue convert(std::int32_t value) const { return {.i = value}; }
    jvalue convert(std::int64_t value) const { return {.j = value}; }
    jvalue convert(double value) const { return {.d = value}; }
    jvalue convert(Object* value) const { return {.l = toJni(value)}; }
    jvalue convert(std::u16string_view text) const {
        const auto* units = reinterpret_cast<const jchar*>(text.data());
        // The length is passed along, so the text needs no terminator and may contain null units.
        // It counts UTF-16 units, not characters.
        return {.l = checked(env_->NewString(units, static_cast<jsize>(text.size())))};
    }
    jvalue convert(std::span<const std::int32_t> values) const {
        return copy(values, &JNIEnv::NewIntArray, &JNIEnv::SetIntArrayRegion);
    }
    jvalue convert(std::span<const double> values) const {
        return copy(values, &JNIEnv::NewDoubleArray, &JNIEnv::SetDoubleArrayRegion);
    }

private:
    jvalue copy(auto values, auto create, auto fill) const {
        const auto length = static_cast<jsize>(values.size());
        // Checked before filling, because after a failed allocation there would be no array to
        // fill and an exception would be pending.
        const auto array = checked((env_->*create)(length));
        (env_->*fill)(array, 0, length, values.data());
        return {.l = checked(array)};
    }

    std::string describe(jthrowable thrown) const {
        jmethodID toString =
            env_->GetMethodID(env_->GetObjectClass(thrown), "toString", "()Ljava/lang/String;");
        auto* text = static_cast<jstring>(env_->CallObjectMethod(thrown, toString));
        // `toString` is Java code that may itself throw or give null. Going through `check` here
        // could lead back into `describe`, so the exception is cleared and a fixed text stands in.
        if (env_->ExceptionCheck() || !text) {
            env_->ExceptionClear();
            return "an exception that cannot describe itself";
        }
        // Sized in UTF-16 units, which is what `GetStringRegion` writes; a character outside the
        // basic plane takes two of them.
        std::u16string units(env_->GetStringLength(text), u' ');
        env_->GetStringRegion(text, 0, static_cast<jsize>(units.size()),
                              reinterpret_cast<jchar*>(units.data()));
        return vy::toUtf8(units);
    }

    JNIEnv* env_;
};

class JniEnvironment final : public Environment {
public:
    explicit JniEnvironment(JavaVM* machine) : machine_(machine) {}

    bool attachThread() override {
        // A thread that is attached already, such as one on which Java called the host, returns
        // here and gets no `attachment`, so it is not detached behind the back of whoever attached
        // it.
        if (env())
            return true;
        void* attached = nullptr;
        if (machine_->AttachCurrentThreadAsDaemon(&attached, nullptr) != JNI_OK)
            return false;
        const auto detach = [](JavaVM* machine) { machine->DetachCurrentThread(); };
        // Initialized when this thread first gets here and destroyed when the thread ends, which
        // detaches it. The pointer stands for the attachment only; its deleter leaves the machine
        // running.
        thread_local const std::unique_ptr<JavaVM, decltype(detach)> attachment(machine_);
        return true;
    }

    jdraw::JClass findClass(std::string_view dottedName) override {
        std::string path(dottedName);
        // JNI wants slashes: `com.orvanta.kz.jdraw.Surface` is looked up as
        // `com/orvanta/kz/jdraw/Surface`.
        std::ranges::replace(path, '.', '/');
        const Frame jni(env());
        jclass found = jni->FindClass(path.c_str());
        // Lets an absent class through as null; whatever else was thrown goes on to the caller.
        jni.check("java/lang/NoClassDefFoundError");
        if (!found)
            complainOfMissingClass(dottedName, jni);
        return jni.keep<jdraw::JClass>(found);
    }

    jdraw::JClass getObjectClass(Object* object) override {
        const Frame jni(env());
        return jni.keep<jdraw::JClass>(jni->GetObjectClass(toJni(object)));
    }

    Member findMember(Class* owner, Kind kind, const char* name, const char* signature) override {
        const Frame jni(env());
        auto* type = toJni<jclass>(owner);
        Member member{.kind = kind};
        switch (kind) {
        case Kind::Constructor:
        case Kind::Method: member.id = jni->GetMethodID(type, name, signature); break;
        case Kind::StaticMethod: member.id = jni->GetStaticMethodID(type, name, signature); break;
        case Kind::Field: member.id = jni->GetFieldID(type, name, signature); break;
        case Kind::StaticField: member.id = jni->GetStaticFieldID(type, name, signature); break;
        }
        jni.check("java/lang/IncompatibleClassChangeError"); // the base of "no such method" and "field"
        // The character after `)` opens the result type, which `call` later switches on: `(IIII)V`
        // gives `V` and `(Ljava/lang/String;)[D` gives `[`. A field's signature has no `)`, so its
        // `resultType` keeps the default.
        if (const char* parametersEnd = std::strchr(signature, ')'))
            member.resultType = parametersEnd[1];
        return member;
    }

    Result call(Object* target, Member method, std::span<const Argument> arguments) override {
        const Frame jni(env());
        // Strings and arrays made by `convert` are local references of `jni`, so they stay valid
        // until the call is over and go with the frame.
        std::vector<jvalue> values;
        values.reserve(arguments.size());
        for (const Argument& argument : arguments)
            values.push_back(std::visit([&](auto value) { return jni.convert(value); }, argument));

        auto* id = static_cast<jmethodID>(method.id);
        // Must come before the switch: a constructor's signature ends in `V`, which would
        // otherwise be taken for a void method.
        if (method.kind == Kind::Constructor)
            return jni.keep(jni->NewObjectA(toJni<jclass>(target), id, values.data()));

        // Takes both JNI variants of a call, as a static method is invoked on the class and any
        // other on the object. `Frame` offers `->` but not `->*`, hence the plain `JNIEnv`
        // pointer.
        const auto invoke = [&, java = env()](auto onObject, auto onClass) {
            return method.kind == Kind::StaticMethod
                       ? (java->*onClass)(toJni<jclass>(target), id, values.data())
                       : (java->*onObject)(toJni(target), id, values.data());
        };
        switch (method.resultType) {
        case 'V':
            invoke(&JNIEnv::CallVoidMethodA, &JNIEnv::CallStaticVoidMethodA);
            // There is no value to take, but the method may have thrown.
            return jni.checked(std::monostate());
        case 'Z':
            // `jboolean` is an unsigned byte; the comparison makes a real `bool`, so that
            // `xrjCall<bool>` finds that type in the result.
            return jni.checked(invoke(&JNIEnv::CallBooleanMethodA, &JNIEnv::CallStaticBooleanMethodA)) != 0;
        case 'I': return jni.checked(invoke(&JNIEnv::CallIntMethodA, &JNIEnv::CallStaticIntMethodA));
        case 'L':
        case '[': return jni.keep(invoke(&JNIEnv::CallObjectMethodA, &JNIEnv::CallStaticObjectMethodA));
        // Reached before the method is invoked, so a result type such as `J` or `D` fails without
        // Java having run it.
        default: throw std::invalid_argument("A result of this Java type cannot be taken");
        }
    }

    void setBooleanField(Object* target, Member field, bool value) override {
        env()->SetBooleanField(toJni(target), static_cast<jfieldID>(field.id), value);
    }

    std::int32_t getStaticIntField(Class* owner, Member field) override {
        return env()->GetStaticIntField(toJni<jclass>(owner), static_cast<jfieldID>(field.id));
    }

    std::size_t getArrayLength(Object* array) override { return env()->GetArrayLength(toJni<jarray>(array)); }

    void* pinArray(Object* array) override {
        void* elements = env()->GetPrimitiveArrayCritical(toJni<jarray>(array), nullptr);
        if (!elements) {
            env()->ExceptionClear();
            throw std::bad_alloc();
        }
        return elements;
    }

    void unpinArray(Object* array, void* elements) override {
        // `JNI_ABORT` discards changes: if Java handed out a copy, it is freed without being
        // written back. Pinned elements are thus for reading only.
        env()->ReleasePrimitiveArrayCritical(toJni<jarray>(array), elements, JNI_ABORT);
    }

    void release(Object* reference) override { env()->DeleteGlobalRef(toJni(reference)); }

private:
    /// The caller is told only that the class is missing, which it cannot mend. Once for each class, as
    /// some callers ask again.
    void complainOfMissingClass(std::string_view dottedName, const Frame& jni) {
        static std::mutex mutex;
        static std::set<std::string, std::less<>> missing;
        // `emplace` reports false for a class named before. The lock lasts only as long as this
        // `if`, so the class path is read and the message printed without holding it.
        if (const std::lock_guard lock(mutex); !missing.emplace(dottedName).second)
            return;
        const std::string classPath = readClassPath(jni);
        std::string text = "Couldn't find the Java class " + std::string(dottedName) + " in " + classPath;
        // Usually it is the one jar that comes with the host.
        if (classPath.find(':') == std::string::npos && ::access(classPath.c_str(), R_OK) != 0)
            text += ": " + std::string(std::strerror(errno));
        complain(text);
    }

    std::string readClassPath(const Frame& jni) const {
        jclass system = jni->FindClass("java/lang/System");
        jmethodID getProperty =
            jni->GetStaticMethodID(system, "getProperty", "(Ljava/lang/String;)Ljava/lang/String;");
        auto* value = static_cast<jstring>(
            jni->CallStaticObjectMethod(system, getProperty, jni->NewStringUTF("java.class.path")));
        jni.check();
        const char* characters = jni->GetStringUTFChars(value, nullptr);
        std::string text = characters;
        jni->ReleaseStringUTFChars(value, characters);
        return text;
    }

    /// Null on a thread that is not attached.
    JNIEnv* env() const {
        void* found = nullptr;
        machine_->GetEnv(&found, jniVersion);
        return static_cast<JNIEnv*>(found);
    }

    JavaVM* machine_;
};

JavaVM* createMachine(decltype(JNI_CreateJavaVM)& create) {
    std::string texts[] = {
        "-Djava.class.path=" + tqGetHostDirectory() + "/vantor_host.jar",
        "-Djava.library.path=" + tqGetHostDirectory(),
        "-Djava.awt.headless=true",
        "-Xrs",             // the process's signals stay the host's
        "-Xss8m",           // also bounds the host's own stack, and that of the commands
        "-XX:-UsePerfData", // no file in the temporary folder
    };
    // Each option points into `texts`, which must therefore stay unchanged until `create` has
    // returned.
    std::vector<JavaVMOption> options;
    for (std::string& text : texts)
        options.push_back({.optionString = text.data()});
    // `JNI_FALSE` means that an option the machine does not recognize makes the start fail instead
    // of being ignored.
    JavaVMInitArgs arguments{jniVersion, static_cast<jint>(options.size()), options.data(), JNI_FALSE};

    // Java adopts the user's locale for the whole process, which would change how C reads and writes numbers.
    const std::string locale = std::setlocale(LC_ALL, nullptr);
    JavaVM* machine = nullptr;
    void* env = nullptr;
    const jint status = create(&machine, &env, &arguments);
    // Restored whether or not the start succeeded.
    std::setlocale(LC_ALL, locale.c_str());
    return status == JNI_OK ? machine : nullptr;
}

} // namespace

Environment* startVirtualMachine() {
    const char* path = services::getJavaLibrary().c_str();
    tqLibraryHandle library = nullptr;
    // A library that does not load and one without the symbol both end as null and share the
    // message below.
    void* create = tqLoadLibrary(path, &library) ? tqFindSymbol(library, "JNI_CreateJavaVM") : nullptr;
    if (!create) {
        complain("Couldn't load Java: " + tqGetLoadError());
        return nullptr;
    }
    // Static, so that the captureless function given to `atexit` can reach it.
    static JavaVM* const machine = createMachine(*reinterpret_cast<decltype(&JNI_CreateJavaVM)>(create));
    if (!machine) {
        complain("Couldn't start Java from " + std::string(path));
        return nullptr;
    }
    // The machine's threads must be stopped before its library's statics are destroyed. Ending it waits for
    // every thread that is not a daemon, which this one is until it attaches again.
    machine->DetachCurrentThread();
    std::atexit([] { machine->DestroyJavaVM(); });
    // Never deleted here: `GetJNIEnvR` keeps the pointer for the life of the process.
    return new JniEnvironment(machine);
}

} // namespace javlink
