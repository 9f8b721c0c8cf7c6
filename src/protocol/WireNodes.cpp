#include "protocol/WireFields.h"
#include "scene/GuardedRead.h"

#include <osgDB/Registry>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace kz::openscenegraph::wire {
namespace {

/// Holds the place of a node that has no text, so that the fields after it keep theirs.
constexpr std::string_view noNode = "{}\n";

/// The "osg" reader recurses at each brace.
constexpr int maxBraceDepth = 500;

/// Null when the plug-in is missing.
const osgDB::ReaderWriter* findOsgFormat() {
    return osgDB::Registry::instance()->getReaderWriterForExtension("osg");
}

void copyQuotedString(std::istream& in, std::string& text) {
    for (char c = 0; in.get(c);) {
        text += c;
        if (c == '"')
            return;
        if (c == '\\' && in.get(c))
            text += c;
    }
}

/// The size of the number that ends the text; 0 when something else does.
std::size_t getFinalNumber(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n";
    text = text.substr(0, text.find_last_not_of(blanks) + 1);
    const std::string word(text.substr(text.find_last_of(" \t\r\n{}\"") + 1));
    return std::strtoull(word.c_str(), nullptr, 0);
}

/// Takes the text of one node from the stream, up to its closing brace: the "osg" reader itself would go on
/// to the end. Empty when the text is cut short or not to be trusted.
std::string cutOutNode(std::istream& in) {
    std::string text;
    int depth = 0, greatestDepth = 0;
    std::size_t greatestCount = 0;
    for (char c = 0; in.get(c);) {
        if (c == '{') {
            // The reader allocates for the count that stands before a block.
            greatestCount = std::max(greatestCount, getFinalNumber(text));
            greatestDepth = std::max(greatestDepth, ++depth);
        }
        text += c;
        if (c == '"')
            copyQuotedString(in, text);
        else if (c == '}' && --depth <= 0)
            return greatestCount <= text.size() && greatestDepth <= maxBraceDepth ? text : std::string();
    }
    return {};
}

/// Stands for the way down to an attach node that is not inside its top.
constexpr std::int64_t outsideTop = -1;

/// Appends the indices of the children taken from `from` down to `to`. False when `to` is not inside it.
bool findWayDown(const osg::Node& from, const osg::Node& to, std::vector<std::uint32_t>& way) {
    if (&from == &to)
        return true;
    const osg::Group* group = from.asGroup();
    for (unsigned i = 0; group && i < group->getNumChildren(); ++i) {
        way.push_back(i);
        if (findWayDown(*group->getChild(i), to, way))
            return true;
        way.pop_back();
    }
    return false;
}

} // namespace

void write(std::ostream& out, const osg::ref_ptr<osg::Node>& node) {
    std::ostringstream text;
    text.copyfmt(out);
    if (const osgDB::ReaderWriter* format = findOsgFormat(); format && node)
        format->writeNode(*node, text, osg::ref_ptr(new osgDB::Options));
    out << (text.view().empty() ? noNode : text.view());
}

void read(std::istream& in, osg::ref_ptr<osg::Node>& node) {
    std::istringstream text(cutOutNode(in) + '\n');
    const GuardedRead guard;
    if (const osgDB::ReaderWriter* format = findOsgFormat())
        node = format->readNode(text, osg::ref_ptr(new osgDB::Options)).getNode();
}

void write(std::ostream& out, const GroupNodes& nodes) {
    write(out, nodes.top);
    std::vector<std::uint32_t> way;
    if (!nodes.top || !nodes.attach || !findWayDown(*nodes.top, *nodes.attach, way)) {
        write(out, outsideTop);
        return write(out, nodes.attach);
    }
    write(out, static_cast<std::int64_t>(way.size()));
    for (const std::uint32_t index : way)
        write(out, index);
}

void read(std::istream& in, GroupNodes& nodes) {
    read(in, nodes.top);
    std::int64_t steps = 0;
    read(in, steps);
    if (steps == outsideTop)
        return read(in, nodes.attach);

    // Every index is read, even past a wrong one, so that the fields after them keep their places.
    osg::Node* place = nodes.top.get();
    for (std::int64_t step = 0; step < steps && in; ++step) {
        std::uint32_t index = UINT32_MAX;
        read(in, index);
        osg::Group* group = place ? place->asGroup() : nullptr;
        place = group && index < group->getNumChildren() ? group->getChild(index) : nullptr;
    }
    nodes.attach = place;
}

} // namespace kz::openscenegraph::wire
