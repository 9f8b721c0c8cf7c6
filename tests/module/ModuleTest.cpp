/*
 * Tests the renderer library as a loaded module: what it exports, how it behaves when it is
 * terminated, initialised again or unloaded, and the features it registers with the host. The
 * fixture loads the library and looks its entry points up by name, while features are called
 * through the host as a user would call them. The warning level is shared by the whole process, so
 * tests that raise it set it back to "fatal". Questions about unloading are put to a forked child.
 */
#include "kzcore/Renderer.h"
#include "services/Exceptions.h"
#include "services/Features.h"
#include "services/System.h"
#include "support/FigureTest.h"
#include "support/Process.h"
#include "vy/Typed.h"

#include <osg/Notify>

#include <dlfcn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>

namespace {

using testing::MatchesRegex;

class Module : public test::FigureTest {
protected:
    Module() {
        // The renderer is loaded first, and the handle fetched after it serves to look up symbols.
        kz::loadRenderer();
        tqLoadLibrary(path.c_str(), &library);
    }

    template <class Symbol>
    Symbol* find(const char* name) {
        // Nothing checks the type, so the caller must name the right one: a function type for an
        // entry point, or the variable's own type for exported data.
        return reinterpret_cast<Symbol*>(tqFindSymbol(library, name));
    }

    static std::string warningLevel() {
        // One output and no input asks for the level without changing it.
        return vyArrayToStdString(svCallFeature("OpenSceneGraphWarningLevel", {}, 1)[0].get());
    }

    static void setWarningLevel(const char* name) {
        svCallFeature("OpenSceneGraphWarningLevel", {vy::ArrayPtr(vyCreateString(name)).get()});
    }

    const std::string path = tqGetHostDirectory() + "/libvantor.so";
    tqLibraryHandle library = nullptr;
};

template <class Call>
std::string errorOf(Call call) {
    // Turns a user error into its identifier, and a call that succeeds into "none". Any other
    // exception passes through and fails the test.
    try {
        call();
    } catch (const fl::except::IUserException& error) {
        return error.GetID();
    }
    return "none";
}

constexpr const char* featureError = "KORVAX:KZ2:InvalidOSGWarningLevel";

TEST_F(Module, DescribesItself) {
    EXPECT_THAT(*find<const char*>("vantor_version"), MatchesRegex("([0-9]+\\.){3}[0-9]+"));
    // The form of the compiler's `__DATE__`, which pads a day below 10 with a space.
    EXPECT_THAT(*find<const char*>("vantor_build_date"), MatchesRegex("[A-Z][a-z]{2} [ 1-3][0-9] [0-9]{4}"));

    const kz::XrFcnTable* table = find<const kz::XrFcnTable*()>("QueryXrFcnTable_vantor")();
    EXPECT_NE(table->functions[0], nullptr);
    // The table holds one function and ends with a null entry.
    EXPECT_EQ(table->functions[1], nullptr);
}

TEST_F(Module, ExportsItsInterfaceAndNothingElse) {
    const std::string aboutAClass = "(vtable for |typeinfo for |typeinfo name for |non-virtual thunk to )?";
    const std::vector<testing::Matcher<std::string>> interface = {
        "XrInitialize_vantor",
        "XrTerminate_vantor",
        "QueryXrFcnTable_vantor",
        "vantor_version",
        "vantor_build_date",
        testing::StartsWith("kz::openscenegraph::setReleaseHostArrayHook("),
        testing::StartsWith("kz::openscenegraph::setPixelConversionEnabled("),
        MatchesRegex(aboutAClass + "graphics::primitive::world::osg::ModelFile(::.*)?"),
        MatchesRegex(aboutAClass + "kz::test::.*"),
    };
    // Lists the defined dynamic symbols by their readable names, one to a line. The patterns
    // therefore match C++ signatures and not mangled names.
    std::istringstream listing(
        test::runCommand("nm --dynamic --defined-only --demangle --just-symbols '" + path + "'").output);
    std::vector<std::string> symbols;
    for (std::string symbol; std::getline(listing, symbol);)
        symbols.push_back(symbol);

    // The two checks work in opposite directions: every symbol must match some pattern, and every
    // pattern must find a symbol. The first alone would miss an export that has vanished.
    EXPECT_THAT(symbols, testing::Each(testing::AnyOfArray(interface)));
    EXPECT_THAT(symbols, testing::IsSupersetOf(interface));
}

TEST_F(Module, WorksOnAfterItIsTerminatedAndInitialisedAgain) {
    const test::TemporaryFolder folder;
    client().writeToFile(folder / "before.osg", "");
    // Waits for the file to be written before the library is terminated under it.
    canvas().finish();
    setWarningLevel("always");

    find<void()>("XrTerminate_vantor")();
    find<void(const char*)>("XrInitialize_vantor")(nullptr);

    // The level had been "always", so initialising again has to restore the default.
    EXPECT_EQ(warningLevel(), "fatal");
    client().writeToFile(folder / "after.osg", "");
    canvas().finish();
    EXPECT_THAT(test::readFile(folder / "after.osg"), testing::HasSubstr("Group {"));
}

// The node kit of the text is loaded by its reader alone, and unloaded with it.
TEST_F(Module, LetsGoOfTheModelsBeforeItClosesTheirReaders) {
    using namespace graphics::scene;
    const test::TemporaryFolder folder;
    std::ofstream(folder / "text.osg") << "Geode {\n osgText::Text {\n text \"a\"\n }\n}\n";
    Camera& camera = addPixelCamera();
    // The model is read from a file with a text in it, so that a plugin and the code it brings are
    // in use.
    SceneNode& model = addObject(camera, "ModelFile", {{"FileName", makeString(folder / "text.osg")}});
    draw();
    // The scene node is kept alive beyond its removal, to be shown again with the library
    // initialised anew.
    const std::shared_ptr<SceneNode> kept = camera.removeChild(model);
    // Drawn once without the model, so that the removal reaches the renderer before it is
    // terminated.
    draw();

    find<void()>("XrTerminate_vantor")();
    find<void(const char*)>("XrInitialize_vantor")(nullptr);
    // The node must load its model again, as whatever it had before went with the termination.
    camera.addChild(kept);
    draw();
}

/// Whether the library is still in memory once it has been loaded, initialised with each argument and
/// unloaded. Asked of a child process, which ends without the exit handlers of a library that may be gone.
bool staysLoaded(const std::string& path, std::initializer_list<const char*> arguments) {
    const pid_t child = fork();
    if (child == 0) {
        void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        const auto initialise =
            reinterpret_cast<void (*)(const char*)>(dlsym(library, "XrInitialize_vantor"));
        for (const char* argument : arguments)
            initialise(argument);
        // Gives back the one handle taken here. The library stays if something else still holds
        // it.
        dlclose(library);
        // `RTLD_NOLOAD` gives a handle only if the library is still in memory. The answer travels
        // in the exit code: 1 for still loaded, 0 for gone.
        std::_Exit(dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD) ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    // A child that ended by a signal has already failed the check above, so the code is that of a
    // normal exit.
    return WEXITSTATUS(status) == 1;
}

TEST(ModuleLoading, StaysInMemoryOnceAnInitialisationNamesIt) {
    if (test::rerunWith({})) // in a process that has not loaded the library yet
        return;
    const std::string path = tqGetHostDirectory() + "/libvantor.so";
    // First without any initialisation: if even then the library stays, the system does not unload
    // it and the rest would prove nothing.
    if (staysLoaded(path, {}))
        GTEST_SKIP() << "Nothing is unloaded here";
    EXPECT_FALSE(staysLoaded(path, {nullptr}));
    // Initialised with null first and then twice with its path: an earlier call without a name
    // must not prevent the later ones from keeping it.
    EXPECT_TRUE(staysLoaded(path, {nullptr, path.c_str(), path.c_str()}));
}

TEST_F(Module, TheWarningLevelLetsOpenSceneGraphSpeak) {
    // Levels are matched with their case, so the capital letter makes this one unknown.
    EXPECT_EQ(errorOf([] { setWarningLevel("Warn"); }), featureError);
    EXPECT_EQ(errorOf([] { svCallFeature("OpenSceneGraphWarningLevel", {vy::zeros<double>({1}).get()}); }),
              featureError);
    // This name is accepted without an error, and a second argument is let through too, yet the
    // level still reads "fatal" afterwards.
    const vy::ArrayPtr level(vyCreateString("debug_fp"));
    EXPECT_EQ(errorOf([&] {
                  svCallFeature("OpenSceneGraphWarningLevel", {level.get(), level.get()});
              }),
              "none");
    EXPECT_EQ(warningLevel(), "fatal");
    testing::internal::CaptureStdout();
    OSG_FATAL << "a name that is not a level still routes the messages" << std::endl;
    // The second line break is added to the one from `std::endl`.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "OSG Error: a name that is not a level still routes the messages\n\n");

    setWarningLevel("warn");
    EXPECT_EQ(warningLevel(), "warn");
    testing::internal::CaptureStdout();
    OSG_WARN << "heard" << std::endl;
    // A notice ranks below a warning, so at level "warn" it stays silent.
    OSG_NOTICE << "unheard" << std::endl;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "OSG Error: heard\n\n");
    setWarningLevel("fatal");
}

TEST_F(Module, ANewCanvasGivesOpenSceneGraphNothingToSayEvenAtTheNoticeLevel) {
    setWarningLevel("notice");
    testing::internal::CaptureStdout();
    test::addRectangle(addPixelCamera(), {0, 0, 10, 10}, test::red);
    const auto picture = draw();
    const std::string said = testing::internal::GetCapturedStdout();
    // Reset before the checks, so that a failure does not leave later tests at the notice level.
    setWarningLevel("fatal");
    EXPECT_EQ(said, "");
    EXPECT_EQ(test::countPixels(picture, test::red), 10 * 10);
}

TEST_F(Module, ThePeelingFeaturesTakeExactlyOneValue) {
    // The numbers are the values the features start with. Setting them again below leaves other
    // tests unaffected.
    const std::pair<const char*, int> features[] = {
        {"DepthPeelingNumLayers", 6}, {"DepthPeelingShowAllLayers", 0}, {"DepthPeelingLayerOffset", 1000}};
    for (const auto& feature : features) {
        const char* name = feature.first;
        SCOPED_TRACE(name);
        const vy::ArrayPtr value = vy::makeArray<int>({1}, {feature.second});
        EXPECT_EQ(svGetInitialFeatureValue(name), feature.second);
        // Asking for an output does not make up for the missing input: no value is refused just as
        // two are.
        EXPECT_EQ(errorOf([&] { svCallFeature(name, {}, 1); }), featureError);
        EXPECT_EQ(errorOf([&] { svCallFeature(name, {value.get(), value.get()}); }), featureError);
        EXPECT_EQ(errorOf([&] { svCallFeature(name, {value.get()}); }), "none");
    }

    // Only answers, whatever it is given.
    const vy::ArrayPtr junk(vyCreateString("on"));
    const auto answer = svCallFeature("DepthPeelingHWSupportsTransparency", {junk.get(), junk.get()}, 1);
    // The type is checked apart from the value, because a numeric zero would pass the next line as
    // well.
    EXPECT_EQ(vyGetClassID(answer[0].get()), vyLOGICAL_CLASS);
    EXPECT_EQ(vyGetScalarInt(answer[0].get()), 0) << "no context has been tried";
    EXPECT_EQ(svGetInitialFeatureValue("DepthPeelingHWSupportsTransparency"), 0);
}

} // namespace
