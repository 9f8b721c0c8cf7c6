#include "objects/CutShort.h"

#include <osgDB/FileNameUtils>

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <limits>
#include <optional>
#include <vector>

namespace kz::openscenegraph {
namespace {

/// Reads text a character or a word at a time, in fixed memory however long its lines. A line ends at '\n' or
/// at '\r', so that old Mac files have lines too. A NUL byte ends the text as if it were cut there: no text
/// format holds one, and a file that was being written when the system stopped is often padded with them.
class TextScan {
public:
    static constexpr int end = EOF;

    explicit TextScan(std::istream& in) : in_(*in.rdbuf()) {}

    int peek() {
        const int c = in_.sgetc();
        damaged_ |= c == 0;
        return c == 0 ? end : c;
    }
    int get() {
        const int c = peek();
        if (c != end)
            in_.sbumpc();
        return c;
    }

    /// The next word on this line, or an empty view at its end. A word is cut to a length beyond that of any
    /// word that a check compares. The view lasts until the next call.
    std::string_view word() {
        while (isBlank(peek()))
            get();
        std::size_t size = 0;
        for (int c = peek(); c != end && !isBlank(c) && !isLineEnd(c); c = (get(), peek()))
            if (size < word_.size())
                word_[size++] = static_cast<char>(c);
        return {word_.data(), size};
    }

    /// Goes past the end of this line. False when the text ended instead.
    bool nextLine() {
        for (int c; (c = get()) != end;)
            if (isLineEnd(c))
                return true;
        return false;
    }

    /// Goes past the next `text`, of at most four characters. False when the text ended before it.
    bool skipPast(std::string_view text) {
        std::array<char, 4> recent{};
        for (int c; (c = get()) != end;) {
            std::shift_left(recent.begin(), recent.end(), 1);
            recent.back() = static_cast<char>(c);
            if (std::string_view(recent.data(), recent.size()).ends_with(text))
                return true;
        }
        return false;
    }

    bool isDamaged() const { return damaged_; }

private:
    static bool isBlank(int c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }
    static bool isLineEnd(int c) { return c == '\n' || c == '\r'; }

    std::streambuf& in_;
    std::array<char, 64> word_{};
    bool damaged_ = false;
};

std::optional<std::uint64_t> toCount(std::string_view word) {
    std::uint64_t count = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), count);
    return error == std::errc() && end == word.data() + word.size() ? std::optional(count) : std::nullopt;
}

std::uint64_t sizeOf(std::istream& in) {
    const std::istream::pos_type here = in.tellg();
    const auto size = static_cast<std::uint64_t>(in.seekg(0, std::ios::end).tellg());
    in.seekg(here);
    return size;
}

enum class Endian { Little, Big };

/// An unsigned integer of `size` bytes, or nothing at the end of the file.
std::optional<std::uint64_t> readInteger(std::istream& in, std::size_t size, Endian endian) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const int byte = in.get();
        if (byte == EOF)
            return std::nullopt;
        value |= static_cast<std::uint64_t>(byte) << 8 * (endian == Endian::Big ? size - 1 - i : i);
    }
    return value;
}

/// The first word of the last line that has one.
std::string getLastKeyword(TextScan& text) {
    std::string last;
    do {
        if (const std::string_view word = text.word(); !word.empty())
            last = word;
    } while (text.nextLine());
    return last;
}

/// The file ends with a group that says so.
bool isDxfCutShort(std::istream& in) {
    TextScan text(in);
    return getLastKeyword(text) != "EOF" || text.isDamaged();
}

enum class Comments { None, FromHash };

/// Objects open and close with braces, and there is one at least.
bool hasOpenBraces(std::istream& in, Comments comments) {
    TextScan text(in);
    long depth = 0;
    bool opened = false;
    bool quoted = false;
    for (int c; (c = text.get()) != TextScan::end;) {
        if (quoted && c == '\\')
            text.get();
        else if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == '#' && comments == Comments::FromHash)
            text.nextLine();
        else if (!quoted && c == '{')
            ++depth, opened = true;
        else if (!quoted && c == '}')
            --depth;
    }
    return !opened || depth > 0 || quoted || text.isDamaged();
}

bool isOsgCutShort(std::istream& in) {
    return hasOpenBraces(in, Comments::None);
}

/// Open Inventor and VRML, whose reader also takes minutes over a long word.
bool isInventorCutShort(std::istream& in) {
    return hasOpenBraces(in, Comments::FromHash);
}

/// Each element that opens closes again.
bool isXmlCutShort(std::istream& in) {
    TextScan text(in);
    long depth = 0;
    bool opened = false;
    for (int c; (c = text.get()) != TextScan::end;) {
        if (c != '<')
            continue;
        const int kind = text.get();
        bool ended = true;
        if (kind == '?') {
            ended = text.skipPast("?>");
        } else if (kind == '!') {
            const int next = text.get();
            ended = next == '-'   ? text.skipPast("-->")
                    : next == '[' ? text.skipPast("]]>")
                                  : text.skipPast(">");
        } else if (kind == '/') {
            ended = text.skipPast(">");
            --depth;
        } else {
            // An attribute's value may hold '>'.
            int last = kind;
            for (char quote = 0; (c = text.get()) != TextScan::end && (quote || c != '>'); last = c)
                if (c == '"' || c == '\'')
                    quote = quote == c ? 0 : quote ? quote : static_cast<char>(c);
            ended = c == '>';
            depth += last != '/';
            opened = true;
        }
        if (!ended)
            return true;
    }
    return !opened || depth > 0 || text.isDamaged();
}

/// A binary file has the length that its count of triangles gives; a text ends with a facet or the solid.
bool isStlCutShort(std::istream& in) {
    constexpr std::uint64_t commentSize = 80, countSize = 4, triangleSize = 50;
    in.seekg(commentSize);
    if (const std::optional count = readInteger(in, countSize, Endian::Little);
        count > 0u && sizeOf(in) >= commentSize + countSize + *count * triangleSize)
        return false;

    in.clear();
    in.seekg(0);
    TextScan text(in);
    const std::string last = getLastKeyword(text);
    return !(last == "endfacet" || last.starts_with("endsolid")) || text.isDamaged();
}

/// The format marks no end, so a cut between two faces cannot be told. One before them or within the last one
/// can, as long as the face has fewer than three corners left.
bool isObjCutShort(std::istream& in) {
    TextScan text(in);
    bool hasElements = false;
    bool cutInFace = false;
    for (bool more = true; more;) {
        const std::string_view keyword = text.word();
        const bool isFace = keyword == "f";
        const bool isElement = isFace || keyword == "l" || keyword == "p";
        int corners = 0;
        bool continued = false;
        for (std::string_view word; isFace && !(word = text.word()).empty(); ++corners)
            continued |= word.find('\\') != word.npos;
        more = text.nextLine();
        if (isElement) {
            hasElements = true;
            cutInFace = isFace && corners < 3 && !continued && !more;
        }
    }
    return !hasElements || cutInFace || text.isDamaged();
}

/// Walks through all the values that the header of a PLY file promises.
class PlyWalk {
public:
    explicit PlyWalk(std::istream& in) : in_(in), text_(in) {}

    bool reachesTheEnd() {
        if (!readHeader())
            return false;
        for (const Element& element : elements_)
            for (std::uint64_t i = 0; i < element.count && !element.properties.empty() && !failed_; ++i)
                for (const Property& property : element.properties)
                    skip(property);
        return !failed_ && !text_.isDamaged();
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
        if (text_.word() != "ply")
            return false;
        while (text_.nextLine()) {
            const std::string keyword(text_.word());
            if (keyword == "end_header")
                return text_.skipPast("\n"); // the binary values start after it, whatever went before
            const std::string first(text_.word());
            if (keyword == "format") {
                format_ = first;
            } else if (keyword == "element") {
                elements_.push_back({toCount(text_.word()).value_or(0)});
            } else if (keyword == "property" && !elements_.empty()) {
                const std::string second(text_.word());
                elements_.back().properties.push_back(first == "list"
                                                          ? Property{sizeOf(second), sizeOf(text_.word())}
                                                          : Property{0, sizeOf(first)});
            }
        }
        return false;
    }

    void skip(const Property& property) {
        for (std::uint64_t left = property.countSize > 0 ? take(property.countSize) : 1; left > 0 && !failed_;
             --left)
            take(property.valueSize);
    }

    /// The next value, read as a count.
    std::uint64_t take(int size) {
        std::optional<std::uint64_t> value;
        if (format_ == "ascii") {
            std::string_view word = text_.word();
            while (word.empty() && text_.nextLine())
                word = text_.word();
            // A real number is no count, but it is there.
            value = word.empty() ? std::nullopt : std::optional(toCount(word).value_or(0));
        } else {
            value = readInteger(in_, size, format_ == "binary_big_endian" ? Endian::Big : Endian::Little);
        }
        failed_ |= !value;
        return value.value_or(0);
    }

    std::istream& in_;
    TextScan text_;
    std::string format_;
    std::vector<Element> elements_;
    bool failed_ = false;
};

bool isPlyCutShort(std::istream& in) {
    return !PlyWalk(in).reachesTheEnd();
}

/// The main chunk holds all the others, and gives its own length.
bool is3dsCutShort(std::istream& in) {
    constexpr std::uint64_t mainChunk = 0x4D4D;
    const std::optional id = readInteger(in, 2, Endian::Little);
    const std::optional length = readInteger(in, 4, Endian::Little);
    return id != mainChunk || !length || sizeOf(in) < *length;
}

/// An IFF file: "FORM", the length of what follows, and then that.
bool isLwoCutShort(std::istream& in) {
    constexpr std::uint64_t form = 0x464F524D; // "FORM"
    constexpr std::uint64_t headerSize = 8;
    const std::optional tag = readInteger(in, 4, Endian::Big);
    const std::optional length = readInteger(in, 4, Endian::Big);
    return tag != form || !length || sizeOf(in) < headerSize + *length;
}

/// Records give their own lengths, and the tree that they make opens and closes by push and pop records.
bool isFltCutShort(std::istream& in) {
    constexpr std::uint64_t headerOpcode = 1, recordHeaderSize = 4;
    // push level, subface, extension and attribute, each followed by its pop
    constexpr std::array<std::uint64_t, 4> pushes = {10, 19, 21, 122};
    constexpr std::array<std::uint64_t, 4> pops = {11, 20, 22, 123};
    long depth = 0;
    for (bool first = true; in.peek() != EOF; first = false) {
        const std::optional opcode = readInteger(in, 2, Endian::Big);
        const std::optional length = readInteger(in, 2, Endian::Big);
        if (!length || *length < recordHeaderSize || (first && opcode != headerOpcode))
            return true;
        const auto bodySize = static_cast<std::streamsize>(*length - recordHeaderSize);
        if (in.ignore(bodySize).gcount() < bodySize)
            return true;
        depth += std::ranges::count(pushes, *opcode) - std::ranges::count(pops, *opcode);
    }
    return depth != 0;
}

/// Each object ends with the count of its kids, which follow it.
bool isAcCutShort(std::istream& in) {
    TextScan text(in);
    std::uint64_t kidsToCome = 0;
    bool inObject = false;
    bool hasObjects = false;
    do {
        const std::string_view keyword = text.word();
        if (keyword == "OBJECT") {
            if (inObject)
                return true;
            kidsToCome -= kidsToCome > 0;
            inObject = hasObjects = true;
        } else if (keyword == "kids" && inObject) {
            const std::optional kids = toCount(text.word());
            if (!kids || *kids > std::numeric_limits<std::uint64_t>::max() - kidsToCome)
                return true;
            kidsToCome += *kids;
            inObject = false;
        }
    } while (text.nextLine());
    return !hasObjects || inObject || kidsToCome > 0 || text.isDamaged();
}

/// The formats that are read, by extension. Those of other readers crash on a file that is cut short, or give
/// what there is of it, and their files cannot be told whole.
struct Format {
    std::string_view extension;
    bool (*isCutShort)(std::istream&); ///< null where the reader refuses such a file itself
};
constexpr Format formats[] = {
    {"3ds", is3dsCutShort},  {"ac", isAcCutShort},       {"dae", nullptr},       {"dxf", isDxfCutShort},
    {"flt", isFltCutShort},  {"iv", isInventorCutShort}, {"ive", nullptr},       {"lw", isLwoCutShort},
    {"lwo", isLwoCutShort},  {"obj", isObjCutShort},     {"osg", isOsgCutShort}, {"osgt", isOsgCutShort},
    {"osgx", isXmlCutShort}, {"ply", isPlyCutShort},     {"stl", isStlCutShort}, {"wrl", isInventorCutShort}};

} // namespace

FileCheck checkWhole(const std::string& path) {
    const std::string extension = osgDB::getLowerCaseFileExtension(path);
    const auto format = std::ranges::find(formats, extension, &Format::extension);
    if (format == std::end(formats))
        return FileCheck::UnknownFormat;
    std::ifstream in(path, std::ios::binary);
    if (!in || in.peek() == EOF)
        return FileCheck::Empty;
    return format->isCutShort && format->isCutShort(in) ? FileCheck::CutShort : FileCheck::Whole;
}

} // namespace kz::openscenegraph
