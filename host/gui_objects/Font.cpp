/*
 * Flattens a character array, or cells nested to any depth, into one list of lines. appendLines
 * walks the cells recursively and passes character arrays to appendRows, both adding to the same
 * vector.
 */
#include "gui_objects/Font.h"

#include "gui_objects/ArrayErrors.h"
#include "vy/Array.h"

namespace gui_objects {
namespace {

void appendRows(const vyArray* characters, std::vector<UTF16String>& lines) {
    const auto* units = static_cast<const char16_t*>(vyGetData(characters));
    const std::size_t rows = vyGetM(characters), columns = vyGetN(characters);
    for (std::size_t row = 0; row < rows; ++row) {
        UTF16String& line = lines.emplace_back();
        // Columns are stored one after another: in a 2 by 3 array, row 1 takes units 1, 3 and 5.
        for (std::size_t column = 0; column < columns; ++column)
            line += units[column * rows + row];
        // A lone row keeps its trailing blanks. In a row of blanks only, the search gives npos,
        // and npos + 1 wraps to 0, which empties the line.
        if (rows > 1)
            line.erase(line.find_last_not_of(u' ') + 1);
    }
}

void appendLines(const vyArray* array, std::vector<UTF16String>& lines) {
    if (!array || vyGetNumberOfElements(array) == 0)
        lines.emplace_back();
    else if (vyGetClassID(array) == vyCHAR_CLASS)
        appendRows(array, lines);
    else if (vyGetClassID(array) == vyCELL_CLASS)
        for (std::size_t i = 0; i < vyGetNumberOfElements(array); ++i)
            appendLines(vyGetCell(array, i), lines);
    else
        throw InvalidArrayClassException();
}

} // namespace

std::vector<UTF16String> createUTF16StringsFromArray(const vyArray* array) {
    std::vector<UTF16String> lines;
    appendLines(array, lines);
    return lines;
}

} // namespace gui_objects
