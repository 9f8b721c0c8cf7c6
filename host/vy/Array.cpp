/*
 * Implements arrays as small handles over reference-counted contents. Creation checks the sizes,
 * allocates zeroed storage and wraps it in a handle; a shared data copy is a second handle over
 * the same contents, so a write through one shows in the other. Numbers and characters lie in a
 * byte buffer, cells and structure fields in a list of owned arrays. Two atomic counters follow
 * the handles and the persistent ones among them, and destruction keeps both in step.
 */
#include "vy/Array.h"

#include "vy/Typed.h"
#include "vy/Unicode.h"

#include <atomic>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

// Set while the library's statics are initialised, so it names the thread that loads the library.
// vyDestroyArray compares against it.
const std::thread::id hostThread = std::this_thread::get_id();
// Counts handles, not contents: an array and its shared copy make two. Atomic because arrays may
// be created on other threads.
std::atomic<std::size_t> liveArrays;
std::atomic<std::size_t> persistentArrays;

/// What the shared data copies of an array have in common.
struct Contents {
    vyClassID classID;
    std::vector<std::size_t> dimensions;
    std::size_t numElements = 1;
    std::size_t numColumns = 1;
    std::vector<std::byte> bytes;
    std::vector<std::string> fields;
    // Owned, so the end of the last handle also destroys the nested arrays, through vyDestroyArray
    // and its thread check.
    std::vector<vy::ArrayPtr> cells;
};

std::size_t elementSize(vyClassID classID) {
    switch (classID) {
    case vyLOGICAL_CLASS:
    case vyINT8_CLASS:
    case vyUINT8_CLASS: return 1;
    case vyCHAR_CLASS:
    case vyINT16_CLASS:
    case vyUINT16_CLASS: return 2;
    case vySINGLE_CLASS:
    case vyINT32_CLASS:
    case vyUINT32_CLASS: return 4;
    case vyDOUBLE_CLASS:
    case vyINT64_CLASS:
    case vyUINT64_CLASS: return 8;
    default: return 0;
    }
}

// Divides instead of multiplying, so the test itself cannot overflow. A zero b skips the division
// and gives 0.
std::size_t checkedProduct(std::size_t a, std::size_t b) {
    if (b != 0 && a > PTRDIFF_MAX / b)
        throw std::bad_array_new_length();
    return a * b;
}

std::shared_ptr<Contents> makeContents(std::span<const std::size_t> dimensions, vyClassID classID) {
    auto contents = std::make_shared<Contents>();
    contents->classID = classID;
    contents->dimensions.assign(dimensions.begin(), dimensions.end());
    // Pads with ones up to two dimensions: {5} becomes 5 by 1 and an empty list 1 by 1, so
    // dimensions[0] exists here and in vyGetM.
    contents->dimensions.resize(std::max<std::size_t>(dimensions.size(), 2), 1);
    // 2 by 3 by 4 gives 3 * 4 = 12 columns and 24 elements, which take 192 bytes as doubles.
    for (const std::size_t size : std::span(contents->dimensions).subspan(1))
        contents->numColumns = checkedProduct(contents->numColumns, size);
    contents->numElements = checkedProduct(contents->dimensions[0], contents->numColumns);
    // resize zeroes the bytes. Cells and structures have element size 0 and get none; their
    // creators size `cells` instead.
    contents->bytes.resize(checkedProduct(contents->numElements, elementSize(classID)));
    return contents;
}

std::shared_ptr<Contents> makeContents(std::size_t rows, std::size_t columns, vyClassID classID) {
    const std::size_t dimensions[] = {rows, columns};
    return makeContents(dimensions, classID);
}

} // namespace

struct vyArray_tag {
    explicit vyArray_tag(std::shared_ptr<Contents> shared) : contents(std::move(shared)) { ++liveArrays; }
    ~vyArray_tag() { --liveArrays; }

    std::shared_ptr<Contents> contents;
    vyArrayScope scope = vyLOCAL_SCOPE;
};

vyArray* vyCreateNumericArray(std::span<const std::size_t> dimensions, vyClassID classID) {
    return new vyArray(makeContents(dimensions, classID));
}

vyArray* vyCreateLogicalScalar(bool value) {
    auto contents = makeContents(1, 1, vyLOGICAL_CLASS);
    contents->bytes[0] = std::byte{value};
    return new vyArray(std::move(contents));
}

vyArray* vyCreateString(std::string_view utf8) {
    return vyCreateString(vy::toUtf16(utf8));
}

vyArray* vyCreateString(std::u16string_view text) {
    auto contents = makeContents(1, text.size(), vyCHAR_CLASS);
    std::ranges::copy(std::as_bytes(std::span(text)), contents->bytes.begin());
    return new vyArray(std::move(contents));
}

vyArray* vyCreateCellMatrix(std::size_t rows, std::size_t columns) {
    auto contents = makeContents(rows, columns, vyCELL_CLASS);
    contents->cells.resize(contents->numElements);
    return new vyArray(std::move(contents));
}

vyArray* vyCreateStructMatrix(std::size_t rows, std::size_t columns,
                              std::initializer_list<const char*> fields) {
    auto contents = makeContents(rows, columns, vySTRUCT_CLASS);
    contents->fields.assign(fields.begin(), fields.end());
    contents->cells.resize(checkedProduct(contents->numElements, fields.size()));
    return new vyArray(std::move(contents));
}

// The new handle starts in local scope, whatever the scope of the source.
vyArray* vyCreateSharedDataCopy(const vyArray* array) {
    return new vyArray(array->contents);
}

void vySetArrayScope(vyArray* array, vyArrayScope scope) {
    // Without this test, setting the same scope twice would move the count twice.
    if (array->scope == scope)
        return;
    array->scope = scope;
    scope == vyPERSISTENT_SCOPE ? ++persistentArrays : --persistentArrays;
}

void vyDestroyArray(vyArray* array) {
    if (!array)
        return;
    if (std::this_thread::get_id() != hostThread) {
        std::fputs("A host array was destroyed outside the host's thread.\n", stderr);
        std::abort();
    }
    vySetArrayScope(array, vyLOCAL_SCOPE);
    delete array;
}

vyClassID vyGetClassID(const vyArray* array) {
    return array->contents->classID;
}

std::span<const std::size_t> vyGetDimensions(const vyArray* array) {
    return array->contents->dimensions;
}

std::size_t vyGetNumberOfDimensions(const vyArray* array) {
    return array->contents->dimensions.size();
}

std::size_t vyGetM(const vyArray* array) {
    return array->contents->dimensions[0];
}

std::size_t vyGetN(const vyArray* array) {
    return array->contents->numColumns;
}

std::size_t vyGetNumberOfElements(const vyArray* array) {
    return array->contents->numElements;
}

std::size_t vyGetElementSize(const vyArray* array) {
    return elementSize(vyGetClassID(array));
}

void* vyGetData(vyArray* array) {
    return array->contents->bytes.data();
}

const void* vyGetData(const vyArray* array) {
    return array->contents->bytes.data();
}

int vyGetScalarInt(const vyArray* array) {
    if (!array || vyGetNumberOfElements(array) == 0)
        return 0;
    if (vyGetClassID(array) == vyLOGICAL_CLASS)
        return std::to_integer<int>(array->contents->bytes[0]);
    double value = 0;
    vy::visitElements(array, [&](auto values) { value = static_cast<double>(values[0]); });
    // NaN is sorted out first because its conversion to int is undefined. A double holds both int
    // limits exactly, so 3e9 gives 2147483647, while 2.9 is cut to 2.
    return std::isnan(value) ? 0 : static_cast<int>(std::clamp<double>(value, INT_MIN, INT_MAX));
}

std::string vyArrayToStdString(const vyArray* array) {
    if (vyGetClassID(array) != vyCHAR_CLASS)
        return {};
    return vy::toUtf8({static_cast<const char16_t*>(vyGetData(array)), vyGetNumberOfElements(array)});
}

const vyArray* vyGetCell(const vyArray* array, std::size_t index) {
    const auto& cells = array->contents->cells;
    return index < cells.size() ? cells[index].get() : nullptr;
}

void vySetCell(vyArray* array, std::size_t index, vyArray* value) {
    // Owning the value before the range check means that a bad index, which makes `at` throw,
    // still destroys it. The assignment destroys the array that the cell held before.
    vy::ArrayPtr owned(value);
    array->contents->cells.at(index) = std::move(owned);
}

const vyArray* vyGetField(const vyArray* array, std::size_t element, std::string_view field) {
    const auto& fields = array->contents->fields;
    const auto found = std::ranges::find(fields, field);
    if (found == fields.end())
        return nullptr;
    // An element's fields lie side by side: with 3 fields, field 1 of element 2 is cell 2 * 3 + 1
    // = 7.
    return vyGetCell(array, element * fields.size() + (found - fields.begin()));
}

vyArrayCensus vyCountArrays() {
    return {liveArrays, persistentArrays};
}
