/*
 * Reads models and images through osgDB with and without a guard in scope, and checks what the
 * guard refuses, what it lets through and what it leaves to the host. Each test works in a
 * temporary folder, where a script that runs leaves a file named "ran" as its trace.
 */
#include "scene/GuardedRead.h"

#include "support/Process.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osgDB/FileUtils>
#include <osgDB/ReadFile>
#include <osgDB/WriteFile>

#include <gmock/gmock.h>

#include <fstream>
#include <thread>

namespace {

using kz::openscenegraph::GuardedRead;

class GuardedReading : public testing::Test {
protected:
    // The former folder is a member and is recorded before this body changes the current one. The
    // destructor goes back before the temporary folder's own destructor runs.
    GuardedReading() { std::filesystem::current_path(folder / "."); }
    ~GuardedReading() override { std::filesystem::current_path(formerFolder); }

    static std::string write(const std::string& name, const std::string& contents) {
        std::ofstream(name) << contents;
        return name;
    }

    static std::string proxyFor(const std::string& name) {
        return "ProxyNode { FileNameList 1 { \"" + name + "\" } num_children 0 }\n";
    }

    /// The document holds one triangle, as the geometry "#g".
    static std::string colladaShowing(const std::string& geometry) {
        return R"(<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
            <library_geometries><geometry id="g"><mesh>
              <source id="p"><float_array id="a" count="9">0 0 0 1 0 0 0 1 0</float_array>
                <technique_common><accessor source="#a" count="3" stride="3">
                  <param name="X" type="float"/><param name="Y" type="float"/><param name="Z" type="float"/>
                </accessor></technique_common></source>
              <vertices id="v"><input semantic="POSITION" source="#p"/></vertices>
              <triangles count="1"><input semantic="VERTEX" source="#v" offset="0"/><p>0 1 2</p></triangles>
            </mesh></geometry></library_geometries>
            <library_visual_scenes><visual_scene id="s"><node><instance_geometry url=")" +
               geometry + R"("/></node></visual_scene></library_visual_scenes>
            <scene><instance_visual_scene url="#s"/></scene></COLLADA>)";
    }

    // The guard lasts for this one read, and its answer also covers files that the named file
    // pulls in.
    static bool isRefused(const std::string& name) {
        const GuardedRead guard;
        osgDB::readRefNodeFile(name);
        return guard.hasRefused();
    }

    // Removing the trace reports whether it existed and clears it, so the next check starts
    // afresh.
    static bool hasRun() { return std::filesystem::remove("ran"); }

    const std::filesystem::path formerFolder = std::filesystem::current_path();
    const test::TemporaryFolder folder;
    const std::string script = "io.open('ran', 'w'):close()";
};

TEST_F(GuardedReading, RunsAndFetchesNothing) {
    write("run.lua", script);
    ASSERT_EQ(test::runCommand("gzip -k run.lua").exitCode, 0);
    // Once the host has used a reader, osgDB offers it every file.
    osgDB::readRefNodeFile("run.lua");
    // Shows that the script does leave its trace when unguarded; otherwise the missing trace below
    // would prove nothing.
    ASSERT_TRUE(hasRun());

    const std::string url = "http://127.0.0.1:1/a";
    // write() creates each file while the array is filled and returns its name. The names with
    // "touch ran" would leave the same trace if a shell got to interpret them. The loop file names
    // itself three times, so following it would take 3 reads, then 9, then 27, without end.
    const std::string names[] = {
        "run.lua",
        "run.lua.gz",
        "run.lua.90,0,0.rot",
        write("RUN.LUA", script),
        write("a;touch ran;.tgz", ""),
        write("a;touch ran;.osgtgz", ""),
        write("a.osga", ""),
        url + ".osg",
        write("proxy.osg", proxyFor("run.lua")),
        write("remote.osg", proxyFor(url + ".osg")),
        write("image.osg", "Group { StateSet { textureUnit 0 { Texture2D { file \"run.lua\" } } } }"),
        write("shader.osg", "Group { StateSet { Program { Shader { type VERTEX file \"run.lua\" } } } }"),
        write("loop.osg",
              "Group {" + proxyFor("loop.osg") + proxyFor("loop.osg") + proxyFor("loop.osg") + "}"),
        write("link.dae", colladaShowing(url + ".dae#g")),
    };
    for (const std::string& name : names) {
        EXPECT_TRUE(isRefused(name)) << name;
        EXPECT_FALSE(hasRun()) << name;
    }
}

TEST_F(GuardedReading, LoadsNoLibraryThatAFileNames) {
    osgDB::Registry& registry = *osgDB::Registry::instance();
    const std::string luaPlugin = registry.createLibraryNameForExtension("lua");
    const std::string library = registry.createLibraryNameForNodeKit("planted");
    // A copy of a real plugin under the node kit's name, so that it can be loaded. osgDB derives
    // the library to load from the prefix before the "::" in a class name.
    std::filesystem::copy_file(osgDB::findLibraryFile(registry.createLibraryNameForExtension("bmp")),
                               library);
    write("kit.osg", "planted::Thing { }\n lua::Thing { }\n");

    isRefused("kit.osg");
    EXPECT_FALSE(registry.getLibrary(library));
    EXPECT_FALSE(registry.getLibrary(luaPlugin));

    // The same file without a guard does load the copy, so the earlier result wasn't due to a
    // library that can't be found.
    osgDB::readRefNodeFile("kit.osg");
    EXPECT_TRUE(registry.getLibrary(library));
}

TEST_F(GuardedReading, StillReadsPlainModelsAndImages) {
    const osg::ref_ptr model = new osg::Geode;
    model->addDrawable(osg::createTexturedQuadGeometry({}, {1, 0, 0}, {0, 1, 0}));
    const osg::ref_ptr image = new osg::Image;
    image->allocateImage(1, 1, 1, GL_RGB, GL_UNSIGNED_BYTE);
    std::fill_n(image->data(), 3, 0);
    ASSERT_TRUE(osgDB::writeImageFile(*image, "a.png"));
    for (const char* name : {"a.osg", "a.osgt", "a.osgb", "a.ive", "a.obj", "a.stl", "a.3ds", "a.osg.gz"})
        ASSERT_TRUE(osgDB::writeNodeFile(*model, name)) << name;
    write("a.dae", colladaShowing("#g"));
    write("proxy.osg", proxyFor("a.stl"));
    write("effect.osg", "osgFX::Scribe {" + proxyFor("a.obj") + "}");

    const GuardedRead guard;
    EXPECT_TRUE(osgDB::readRefImageFile("a.png"));
    for (const char* name : {"a.osg", "a.osgt", "a.osgb", "a.ive", "a.obj", "a.stl", "a.3ds", "a.dae",
                             "a.osg.gz", "a.obj.2.scale", "proxy.osg", "effect.osg"}) {
        const osg::ref_ptr<osg::Node> node = osgDB::readRefNodeFile(name);
        // A proxy node exists even if its child failed to load, but then its bound is empty, so
        // the bound is what shows that geometry arrived.
        EXPECT_TRUE(node && node->getBound().valid()) << name;
    }
    EXPECT_FALSE(osgDB::readRefNodeFile("missing.obj"));
    EXPECT_FALSE(osgDB::readRefImageFile(write("a.unheard-of", "")));
    // The missing file and the unknown extension failed to read, yet neither counts as refused.
    EXPECT_FALSE(guard.hasRefused());
}

TEST_F(GuardedReading, LeavesTheHostItsOwnReadsAndItsCallback) {
    struct Counter : osgDB::ReadFileCallback {
        osgDB::ReaderWriter::ReadResult readNode(const std::string& name,
                                                 const osgDB::Options* options) override {
            ++count;
            return ReadFileCallback::readNode(name, options);
        }
        int count = 0;
    };
    write("run.lua", script);
    EXPECT_TRUE(isRefused("run.lua"));
    const osg::ref_ptr counter = new Counter;
    osgDB::Registry::instance()->setReadFileCallback(counter);

    {
        const GuardedRead outer;
        EXPECT_TRUE(isRefused("run.lua"));
        // A refusal under the inner guard is seen by the outer one too, which goes on guarding
        // after the inner has ended.
        EXPECT_TRUE(outer.hasRefused());
        osgDB::readRefNodeFile("run.lua");
        EXPECT_FALSE(hasRun());

        // The guard applies to the thread that made it, so a read on another thread runs the
        // script as usual.
        std::thread([] { osgDB::readRefNodeFile("run.lua"); }).join();
        EXPECT_TRUE(hasRun());
    }
    osgDB::readRefNodeFile("run.lua");
    EXPECT_TRUE(hasRun());
    // Four reads follow the installation of the counter, two under the outer guard and two outside
    // it; the count matches the two that ran the script.
    EXPECT_EQ(counter->count, 2);
}

} // namespace
