#include "objects/CutShort.h"

#include <osgDB/FileNameUtils>

#include <fstream>
#include <iomanip>
#include <sstream>
#include <vector>

namespace kz::openscenegraph {
namespace {

bool hasOpenBraces(std::istream& in) {
    long depth = 0;
    for (std::string quoted; in.peek() != EOF;) {
        if (in.peek() == '"') {
            in >> std::quoted(quoted);
        } else {
            const int c = in.get();
            depth += (c == '{') - (c == '}');
        }
    }
    return depth > 0;
}

/// A binary file has the length that its count of triangles gives; a text ends with "endsolid".
bool isStlCutShort(std::istream& in) {
    constexpr std::streamoff commentSize = 80, triangleSize = 50;
    std::uint32_t count = 0;
    in.seekg(commentSize).read(reinterpret_cast<char*>(&count), sizeof count);
    if (const std::streamoff start = in.tellg();
        in && in.seekg(0, in.end).tellg() - start >= count * triangleSize)
        return false;

    in.clear();
    in.seekg(0);
    bool ended = false;
    for (std::string line; std::getline(in >> std::ws, line);)
        ended = line.starts_with("endsolid");
    return !ended;
}

/// The format marks no end, so a cut between two faces cannot be told. One before them or within one can.
bool isObjCutShort(std::istream& in) {
    bool whole = false;
    for (std::string line; std::getline(in >> std::ws, line);) {
        if (line.size() < 2 || !std::isspace(static_cast<unsigned char>(line[1])))
            continue;
        if (std::string word; line[0] == 'f')
            whole = line.find('\\') != line.npos || std::istringstream(line) >> word >> word >> word >> word;
        else
            whole |= line[0] == 'l' || line[0] == 'p';
    }
    return !whole;
}

/// Walks through all the values that the header of a PLY file promises.
class PlyWalk {
public:
    explicit PlyWalk(std::istream& in) : in_(in) {}

    bool reachesTheEnd() {
        if (!readHeader())
            return false;
        for (const Element& element : elements_)
            for (std::uint64_t i = 0; i < element.count && !element.properties.empty() && in_; ++i)
                for (const Property& property : element.properties)
                    skip(property);
        return !in_.fail();
    }

private:
    struct Property {
        int countSize = 0; ///< 0 unless it is a list
        int valueSize = 0;
    };
    struct Element {
        std::uint64_t count = 0;
        std::vector<Property> properties;
    };

    static int sizeOf(std::string_view type) {
        if (type.ends_with("char") || type.ends_with('8'))
            return 1;
        if (type.ends_with("short") || type.ends_with("16"))
            return 2;
        return type == "double" || type.ends_with("64") ? 8 : 4;
    }

    bool readHeader() {
        for (std::string line; std::getline(in_, line);) {
            std::string keyword, first, second, third;
            std::istringstream(line) >> keyword >> first >> second >> third;
            if (keyword == "end_header")
                return true;
            if (keyword == "format")
                format_ = first;
            else if (keyword == "element")
                elements_.push_back({std::strtoull(second.c_str(), nullptr, 10)});
            else if (keyword == "property" && !elements_.empty())
                elements_.back().properties.push_back(
                    first == "list" ? Property{sizeOf(second), sizeOf(third)} : Property{0, sizeOf(first)});
        }
        return false;
    }

    void skip(const Property& property) {
        for (std::uint64_t left = property.countSize > 0 ? take(property.countSize) : 1; left > 0 && in_;
             --left)
            take(property.valueSize);
    }

    /// The next value, read as a count.
    std::uint64_t take(int size) {
        if (std::string word; format_ == "ascii")
            return in_ >> word ? std::strtoull(word.c_str(), nullptr, 10) : 0;
        std::uint64_t value = 0;
        for (int i = 0; i < size; ++i) {
            const std::uint64_t byte = in_.get() & 0xFF;
            value |= byte << 8 * (format_ == "binary_big_endian" ? size - 1 - i : i);
        }
        return value;
    }

    std::istream& in_;
    std::string format_;
    std::vector<Element> elements_;
};

} // namespace

bool isCutShort(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false; // not for this check to judge
    if (in.peek() == EOF)
        return true;

    const std::string format = osgDB::getLowerCaseFileExtension(path);
    if (format == "osg" || format == "osgt")
        return hasOpenBraces(in);
    if (format == "obj")
        return isObjCutShort(in);
    if (format == "stl")
        return isStlCutShort(in);
    return format == "ply" && !PlyWalk(in).reachesTheEnd();
}

} // namespace kz::openscenegraph
