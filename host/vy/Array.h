#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>

/// The host's array: typed, stored column by column, with at least two dimensions.
///
/// Arrays may be made and read on any thread but destroyed only on the host's, the thread that loaded this
/// library; anything else ends the process. Whoever creates an array owns it.
struct vyArray_tag;
using vyArray = vyArray_tag;

enum vyClassID {
    vyCELL_CLASS = 1,
    vySTRUCT_CLASS = 2,
    vyLOGICAL_CLASS = 3,
    vyCHAR_CLASS = 4, ///< UTF-16 code units
    vyDOUBLE_CLASS = 6,
    vySINGLE_CLASS = 7,
    vyINT8_CLASS = 8,
    vyUINT8_CLASS = 9,
    vyINT16_CLASS = 10,
    vyUINT16_CLASS = 11,
    vyINT32_CLASS = 12,
    vyUINT32_CLASS = 13,
    vyINT64_CLASS = 14,
    vyUINT64_CLASS = 15,
};

enum vyArrayScope {
    vyPERSISTENT_SCOPE = 0, ///< kept by a module beyond the call that made it
    vyLOCAL_SCOPE = 1,
};

/// New arrays are filled with zeros. Missing dimensions are 1.
vyArray* vyCreateNumericArray(std::span<const std::size_t> dimensions, vyClassID classID);
vyArray* vyCreateLogicalScalar(bool value);
vyArray* vyCreateString(std::string_view utf8);
vyArray* vyCreateString(std::u16string_view text);
vyArray* vyCreateCellMatrix(std::size_t rows, std::size_t columns);
vyArray* vyCreateStructMatrix(std::size_t rows, std::size_t columns,
                              std::initializer_list<const char*> fields);

/// A second array over the same data, which lives until the last array over it is destroyed.
vyArray* vyCreateSharedDataCopy(const vyArray* array);
void vySetArrayScope(vyArray* array, vyArrayScope scope);
/// Accepts null.
void vyDestroyArray(vyArray* array);

vyClassID vyGetClassID(const vyArray* array);
std::span<const std::size_t> vyGetDimensions(const vyArray* array);
std::size_t vyGetNumberOfDimensions(const vyArray* array);
std::size_t vyGetM(const vyArray* array);
/// The product of all dimensions after the first.
std::size_t vyGetN(const vyArray* array);
std::size_t vyGetNumberOfElements(const vyArray* array);
/// In bytes; 0 for cells and structures.
std::size_t vyGetElementSize(const vyArray* array);
/// Null for an empty array, a cell array or a structure.
void* vyGetData(vyArray* array);
const void* vyGetData(const vyArray* array);

/// The first element, saturated to an int; 0 when the array holds no number.
int vyGetScalarInt(const vyArray* array);
/// The text of a character array as UTF-8; empty for any other class.
std::string vyArrayToStdString(const vyArray* array);

/// A cell, or a structure's field by number; null when unset or out of range.
const vyArray* vyGetCell(const vyArray* array, std::size_t index);
/// Takes the value over.
void vySetCell(vyArray* array, std::size_t index, vyArray* value);
const vyArray* vyGetField(const vyArray* array, std::size_t element, std::string_view field);

struct vyArrayCensus {
    std::size_t live = 0;
    std::size_t persistent = 0; ///< those among them that modules keep
};
vyArrayCensus vyCountArrays();

namespace vy {

struct ArrayDeleter {
    void operator()(vyArray* array) const { vyDestroyArray(array); }
};
using ArrayPtr = std::unique_ptr<vyArray, ArrayDeleter>;

/// Whether the array has two dimensions and this many rows.
inline bool hasRows(const vyArray* array, std::size_t rows) {
    return vyGetNumberOfDimensions(array) == 2 && vyGetM(array) == rows;
}

} // namespace vy
