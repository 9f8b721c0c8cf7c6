#include "scene/GuardedRead.h"

#include "scene/ScopeExit.h"

#include <osgDB/FileNameUtils>
#include <osgDB/FileUtils>
#include <osgDB/Registry>

#include <libxml/globals.h>
#include <libxml/xmlIO.h>

#include <algorithm>
#include <mutex>
#include <set>

namespace kz::openscenegraph {
namespace {

using osgDB::Options;
using osgDB::ReaderWriter;
using osgDB::Registry;
using ReadResult = ReaderWriter::ReadResult;

// clang-format off
/// By plug-in, so that each stands for all of its extensions. Archives are left out because they choose the
/// readers of their members behind the registry's back.
constexpr const char* plainFormats[] = {
    // models
    "3dc", "3ds", "ac", "bsp", "bvh", "dae", "dxf", "fbx", "gltf", "iv", "ive", "las", "lwo", "lws", "md2", "mdl",
    "obj", "openflight", "osg", "ply", "shp", "stl", "trk", "x",
    // wrappers around another file, which is checked in its turn
    "gz", "rot", "scale", "trans",
    // images
    "bmp", "dds", "exr", "gif", "hdr", "jp2", "jpeg", "ktx", "pic", "png", "pnm", "pvr", "rgb", "svg", "tga", "tiff",
    "vtf",
    // fonts, shaders and transfer functions
    "freetype", "txf", "glsl", "tf"};

/// The node kits whose classes may appear in OpenSceneGraph's own formats. None of them opens a window.
constexpr const char* plainNodeKits[] = {
    "osg", "osganimation", "osgfx", "osgmanipulator", "osgparticle", "osgshadow", "osgsim", "osgterrain", "osgtext",
    "osgutil", "osgvolume"};
// clang-format on

/// Ends a file that includes itself before the stack does.
constexpr int maxNesting = 16;

/// A path that cannot exist. Given no path at all, osgDB would let the system search.
constexpr const char* unloadableLibrary = "/dev/null/refused";

thread_local GuardedRead* activeGuard = nullptr;
thread_local xmlParserInputBufferCreateFilenameFunc unguardedXmlOpener = nullptr;

std::string getPluginName(const std::string& extension) {
    return Registry::instance()->createLibraryNameForExtension(extension);
}

bool isPlainPlugin(const std::string& library) {
    static const std::set<std::string> plugins = [] {
        std::set<std::string> names;
        for (const char* format : plainFormats)
            names.insert(getPluginName(format));
        for (const std::string kit : plainNodeKits)
            names.insert({getPluginName("deprecated_" + kit), getPluginName("serializers_" + kit)});
        return names;
    }();
    return plugins.contains(library);
}

bool isRemote(std::string_view name) {
    return name.find("://") != name.npos && !name.starts_with("file://");
}

enum class Format { Plain, Unknown, Unsafe };

Format classify(const std::string& fileName) {
    const std::string extension = osgDB::getLowerCaseFileExtension(fileName);
    // The reader of compressed files passes their contents straight to the reader of the inner extension.
    if (extension == "gz")
        return classify(osgDB::getNameLessExtension(fileName));
    const std::string plugin = getPluginName(extension);
    if (isPlainPlugin(plugin))
        return Format::Plain;
    const bool installed =
        !Registry::instance()->findLibraryFileImplementation(plugin, nullptr, osgDB::CASE_SENSITIVE).empty();
    return installed ? Format::Unsafe : Format::Unknown;
}

} // namespace

/// Stays in osgDB's registry for good, in front of the callbacks that were there, since taking it out again
/// would race with the reads of other threads. A thread without a guard passes through.
class GuardedRead::Hooks final : public osgDB::ReadFileCallback, public osgDB::FindFileCallback {
public:
    /// Does nothing unless the host has replaced a callback since the last call.
    static void install() {
        static std::mutex mutex;
        const std::lock_guard lock(mutex);
        Registry& registry = *Registry::instance();
        if (dynamic_cast<Hooks*>(registry.getReadFileCallback()) &&
            dynamic_cast<Hooks*>(registry.getFindFileCallback()))
            return;
        const osg::ref_ptr hooks = new Hooks(registry);
        registry.setReadFileCallback(hooks.get());
        registry.setFindFileCallback(hooks.get());
    }

    /// The COLLADA reader follows links to other documents through libxml2, which speaks HTTP and FTP itself.
    static xmlParserInputBufferPtr openXml(const char* uri, xmlCharEncoding encoding) {
        if (!uri || !isRemote(uri))
            return unguardedXmlOpener(uri, encoding);
        refuse();
        return nullptr;
    }

    ReadResult readNode(const std::string& name, const Options* options) override {
        return read(name, options, &ReaderWriter::readNode, &ReadFileCallback::readNode);
    }
    ReadResult readObject(const std::string& name, const Options* options) override {
        return read(name, options, &ReaderWriter::readObject, &ReadFileCallback::readObject);
    }
    ReadResult readImage(const std::string& name, const Options* options) override {
        return read(name, options, &ReaderWriter::readImage, &ReadFileCallback::readImage);
    }
    ReadResult readHeightField(const std::string& name, const Options* options) override {
        return read(name, options, &ReaderWriter::readHeightField, &ReadFileCallback::readHeightField);
    }
    ReadResult readShader(const std::string& name, const Options* options) override {
        return read(name, options, &ReaderWriter::readShader, &ReadFileCallback::readShader);
    }
    ReadResult readScript(const std::string& name, const Options* options) override {
        return activeGuard ? refuse() : hostReader_->readScript(name, options);
    }
    ReadResult openArchive(const std::string& name, ReaderWriter::ArchiveStatus status,
                           unsigned blockSizeHint, const Options* options) override {
        return activeGuard ? refuse() : hostReader_->openArchive(name, status, blockSizeHint, options);
    }

    std::string findDataFile(const std::string& name, const Options* options,
                             osgDB::CaseSensitivity sensitivity) override {
        return hostFinder_->findDataFile(name, options, sensitivity);
    }

    /// For a class "kit::Name" that it does not know, a reader tries to load "libkit.so", from the current
    /// folder too. It does so for honest files as well, so this is no refusal.
    std::string findLibraryFile(const std::string& name, const Options* options,
                                osgDB::CaseSensitivity sensitivity) override {
        if (activeGuard && !isPlainPlugin(name))
            return unloadableLibrary;
        return hostFinder_->findLibraryFile(name, options, sensitivity);
    }

private:
    explicit Hooks(Registry& registry)
        : hostReader_(registry.getReadFileCallback() ? registry.getReadFileCallback() : new ReadFileCallback),
          hostFinder_(registry.getFindFileCallback() ? registry.getFindFileCallback()
                                                     : new FindFileCallback) {}

    static ReadResult refuse() {
        for (GuardedRead* guard = activeGuard; guard; guard = guard->outer_)
            guard->refused_ = true;
        return ReadResult::ERROR_IN_READING_FILE;
    }

    ReadResult read(const std::string& name, const Options* options,
                    ReadResult (ReaderWriter::*guarded)(const std::string&, const Options*) const,
                    ReadResult (ReadFileCallback::*unguarded)(const std::string&, const Options*)) {
        GuardedRead* guard = activeGuard;
        if (!guard)
            return (*hostReader_.*unguarded)(name, options);

        // After one refusal nothing nested is read, or a file that includes itself twice would take for ever.
        const Format format = classify(name);
        if (format == Format::Unsafe || isRemote(name) || guard->depth_ == maxNesting ||
            (guard->refused_ && guard->depth_ > 0))
            return refuse();

        // The registry would offer the file to every reader that is loaded, and some take any extension.
        const ReaderWriter* reader =
            format == Format::Plain
                ? Registry::instance()->getReaderWriterForExtension(osgDB::getLowerCaseFileExtension(name))
                : nullptr;
        if (!reader)
            return ReadResult::FILE_NOT_HANDLED;
        ++guard->depth_;
        const ScopeExit unnest([guard] { --guard->depth_; });
        return (reader->*guarded)(name, options);
    }

    osg::ref_ptr<ReadFileCallback> hostReader_;
    osg::ref_ptr<FindFileCallback> hostFinder_;
};

GuardedRead::GuardedRead() : outer_(activeGuard) {
    Hooks::install();
    // libxml2 keeps this hook for each thread.
    if (!outer_)
        unguardedXmlOpener = xmlParserInputBufferCreateFilenameDefault(Hooks::openXml);
    activeGuard = this;
}

GuardedRead::~GuardedRead() {
    activeGuard = outer_;
    if (!outer_)
        xmlParserInputBufferCreateFilenameDefault(unguardedXmlOpener);
}

} // namespace kz::openscenegraph
