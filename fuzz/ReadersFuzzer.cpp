// libFuzzer's target: any text is read as commands and as events. What was read must write a text that reads
// back as the same, and must execute without harm.

#include "Require.h"
#include "kzcore/NullEventExecutionContext.h"
#include "protocol/Commands.h"
#include "protocol/Events.h"
#include "protocol/doubles/Contexts.h"

#include <osgDB/Registry>

#include <sstream>

namespace {

/// Stands in for OpenSceneGraph's parser of node text, whose own faults would stop every run.
class GroupsOnly : public osgDB::ReaderWriter {
public:
    GroupsOnly() { supportsExtension("osg", "Any text with a word in it is an empty group"); }

    ReadResult readNode(std::istream& in, const Options*) const override {
        std::string word;
        return in >> word && word != "{}" ? new osg::Group : nullptr;
    }
    WriteResult writeNode(const osg::Node&, std::ostream& out, const Options*) const override {
        out << "Group {\n}\n";
        return WriteResult::FILE_SAVED;
    }
};

class Client : public kz::test::NullEventExecutionContext, gui_objects::EventSink {
    gui_objects::EventSink* getEventSink() override { return this; }

    void buttonDown(const UI_EventRecord&) override {}
    void buttonUp(const UI_EventRecord&) override {}
    void buttonMotion(const UI_EventRecord&) override {}
    void keyDown(const UI_EventRecord&) override {}
    void keyUp(const UI_EventRecord&) override {}
    void sceneNodeHit(const gui_objects::HitTestResult&, const UI_EventRecord&) override {}
    void sceneNodeEnter(gui_objects::Cookie) override {}
    void sceneNodeExit(gui_objects::Cookie) override {}
};

template <class Record>
std::string textOf(const Record& record) {
    std::ostringstream text;
    record.serialize(text);
    return text.str();
}

template <class Record, class Context>
void readAll(const std::string& text, const kz::Registry<Record>& registry, Context&& context) {
    std::istringstream in(text);
    while (const std::unique_ptr<Record> record = registry.read(in)) {
        std::istringstream written(textOf(*record));
        const std::unique_ptr<Record> copy = registry.read(written);
        fuzz::require(copy && textOf(*copy) == written.view(), "This does not read back:\n", written.view());
        try {
            record->execute(context);
        } catch (const fl::except::IException&) {
            // A bad cookie.
        } catch (const std::bad_alloc&) {
            // One command throws this to order. A real lack of memory ends a sanitized process.
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    osgDB::Registry::instance()->addReaderWriter(new GroupsOnly);
    kz::openscenegraph::registerCommandTypes();
    kz::openscenegraph::registerEventTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size) {
    const std::string text(data, size);
    kz::test::RegisteringSceneServer server;
    readAll(text, kz::CommandRegistry::getInstance(), &server.getContext());
    readAll(text, kz::EventRegistry::getInstance(), Client());
    return 0;
}
