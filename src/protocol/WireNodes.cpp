#include "protocol/WireFields.h"
#include "scene/GuardedRead.h"

#include <osgDB/Registry>

#include <algorithm>
#include <cstdlib>
#include <sstream>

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

} // namespace kz::openscenegraph::wire
