/*
 * Turns a message's identifier and arguments into the sentence that the user reads, and tells
 * warnings from errors. `getText` and `isWarning` both look the identifier up in one constant
 * table; `getText` then puts the arguments, made into text by `AsText`, in place of the numbered
 * placeholders. An identifier that the table lacks is not a failure: it serves as its own text and
 * does not count as a warning.
 */
#include "services/Messages.h"

#include "vy/Unicode.h"

#include <algorithm>

namespace resource_core {
namespace {

// The rows of the table fill these fields by position, so the order of the fields matters.
struct Entry {
    // Must equal what `getIdentifier` gives, letter for letter. The row
    // `KORVAX:services:UnknownFeature`, for example, serves `Key<"KORVAX:services",
    // "UnknownFeature">`.
    std::string_view identifier;
    // Every opening brace must start a placeholder of exactly three characters, with a single
    // digit in the middle, because `getText` steps over three characters without checking the
    // last. A sentence can therefore not show an opening brace of its own. Placeholders may
    // repeat, as {2} does in the sentence about tiles.
    std::string_view sentence; ///< {0} to {9} stand for the arguments
    // A row that leaves this out describes an error.
    bool isWarning = false;
};

// Lets a row end in a word that explains itself rather than in a bare `true`.
constexpr bool warning = true;

// clang-format off
constexpr Entry catalogue[] = {
    {"KORVAX:KZ2:InvalidOSGWarningLevel",
     "Give the feature exactly one value. The warning levels are always, fatal, warn, notice, info, debug_info and debug_fp."},

    {"KORVAX:gui:InvalidArrayClass", "The array has the wrong element class. Convert it to the class that the property takes."},
    {"KORVAX:gui:InvalidArrayData", "The array holds a value that is out of range. Indices count from 1."},
    {"KORVAX:gui:InvalidArrayShape", "The array has the wrong shape. Check its rows and columns against the other data of the object."},
    {"KORVAX:gui:NullArray", "The array is missing. Set it before the object is drawn."},

    {"KORVAX:javlink:JavaException", "A call into Java failed: {0}"},
    {"KORVAX:javlink:JavaUnavailable", "Java is not available. Build with a JDK, check JAVA_HOME, and do not set VANTOR_JAVA to off."},

    {"KORVAX:kz:BadInitialValue", "The default value of {0} could not be made. Check that its data type is registered."},
    {"KORVAX:kz:InvalidVolumeDataClass", "The array has the wrong element class. Volume data is uint8: one byte for each value."},
    {"KORVAX:kz:InvalidVolumeDataShape", "The array has the wrong shape. Volume data is nx x ny x nz, with at most 1,024 values in each direction."},
    {"KORVAX:kz:InvalidTransferFunction", "A transfer function is a 4 x 256 array of uint8. The default one is used instead.", warning},

    {"KORVAX:kzcore:Camera:InvalidMatrix", "The camera's {0} matrix is not finite. Check its limits, position and target."},

    {"KORVAX:kzcore:Canvas:CanvasClosed", "The canvas is closed, so it cannot {0}. Open a new canvas."},
    {"KORVAX:kzcore:Canvas:DebugLogListener", "Add a debug-log listener only once, and remove only one that was added."},
    {"KORVAX:kzcore:Canvas:EmptyCanvas", "The canvas is {0} x {1} pixels, so there is nothing to {2}. Give it a size first."},
    {"KORVAX:kzcore:Canvas:InvalidScale", "The scale of a picture is a finite number above 0, not {0}."},
    {"KORVAX:kzcore:Canvas:InvalidSize", "A canvas cannot be {0} x {1} pixels. Give it a width and a height from 0 to {2}."},
    {"KORVAX:kzcore:Canvas:InvalidTile", "Tiles of {0} pixels do not fit: each is drawn with a border of {1} pixels, on a surface of at most {2} x {2}. Give tiles from 1 to {3} pixels, or 0 to let the canvas choose."},
    {"KORVAX:kzcore:Canvas:NoAnswer", "The canvas did not answer: it was closed, or the request failed with the error reported before."},
    {"KORVAX:kzcore:Canvas:OpenGLUnavailable", "No OpenGL context could be made: {0}. Check the graphics driver, or ask for fewer samples."},
    {"KORVAX:kzcore:Canvas:RenderingException", "The scene could not be rendered completely. The error reported with this one says why."},
    {"KORVAX:kzcore:Canvas:ScaleOutOfRange", "At the scale {0} the picture would be {1} x {2} pixels. Give a scale from {3} to {4}: from one pixel to what the surface and the free memory hold."},
    {"KORVAX:kzcore:Canvas:SceneClientException", "The canvas could not give its image: {0}"},
    {"KORVAX:kzcore:Canvas:StatisticsListener", "Add a listener only once, and remove only one that was added."},
    {"KORVAX:kzcore:Canvas:SurfaceTooLarge", "OpenGL has no surface of {0} x {1} pixels. Draw the picture in tiles."},
    {"KORVAX:kzcore:Canvas:TooManyTokens", "The canvas cannot take another request. Close it and open a new one."},
    {"KORVAX:kzcore:Canvas:ViewportNotValid", "The canvas has not been drawn yet. Give it a size and let it draw, then try again."},
    {"KORVAX:kzcore:Canvas:WaitingObjectReferenceInvalid", "The request was given up: its canvas closed, or the object that waited for it was deleted. Keep both until the request returns."},
    {"KORVAX:kzcore:Canvas:WindowUnavailable", "No window could be opened ({0}). It needs a display with OpenGL."},

    {"KORVAX:kzcore:ModelFile:BadBoundingVolume", "The exact bounds of the model are unknown, so a looser box is used. Remove its transforms to get exact ones.", warning},
    {"KORVAX:kzcore:ModelFile:FailedToLoadModel", "The model could not be read: {0}. Check that the name is that of a local file in a supported model format."},

    {"KORVAX:kzcore:Text:UnconvertableCoordinate", "The position of a text must be three numbers."},

    {"KORVAX:kzcore:exceptions:Interrupted", "{0} was interrupted. Update the figure again to finish it."},
    {"KORVAX:kzcore:exceptions:InvalidBinding", "The binding must be none, object, discrete or interpolated."},
    {"KORVAX:kzcore:exceptions:InvalidColorType", "The colour type must be colormapped, true colour, true colour with alpha or texture-mapped."},
    {"KORVAX:kzcore:exceptions:InvalidPrimitiveColorBinding", "Strips cannot have discrete colours. Use interpolated colours, or leave the strip data out."},
    {"KORVAX:kzcore:exceptions:InvalidProperty", "Invalid {0}. {1}"},
    {"KORVAX:kzcore:exceptions:InvalidToken", "The token belongs to no open request. Use each token once, with the client that made it."},
    {"KORVAX:kzcore:exceptions:InvalidValue", "Invalid property value: {0}."},
    {"KORVAX:kzcore:exceptions:NotImplemented", "This combination of properties is not supported. Colormaps and textures need the interpolated binding."},
    {"KORVAX:kzcore:exceptions:TokenNotReady", "The answer to the request has not arrived. Process the pending events first."},

    {"KORVAX:ombix:BadPairs", "Properties are given in pairs of a name and a value."},
    {"KORVAX:ombix:SetRefused", "The property {0} can be read but not set."},
    {"KORVAX:ombix:UnknownClass", "There is no class named {0}. Check the spelling."},
    {"KORVAX:ombix:UnknownProperty", "The object has no property named {0}. Check the spelling."},
    {"KORVAX:ombix:WrongType", "The property {0} takes a value of the type {1}."},

    {"KORVAX:services:LoadFailed", "A module could not be loaded: {0}. Check that it is installed beside the host library."},
    {"KORVAX:services:UnknownFeature", "There is no feature named {0}. Check the spelling, and that its module is loaded."},

    {"KORVAX:vy:Error40", "A size or index is too large. Use an array of fewer than 2147483648 elements."},
};
// clang-format on

struct AsText {
    // `std::visit` needs an overload that accepts each type an argument can hold, so a new type
    // there needs one here. Numbers come out as plain digits without separators: 16384 gives
    // "16384", not "16,384" as in the fixed sentences.
    std::string operator()(std::int64_t number) const { return std::to_string(number); }
    std::string operator()(const std::string& text) const { return text; }
    // Brings UTF-16 arguments to UTF-8, since the sentence is put together in a `std::string`.
    std::string operator()(const std::u16string& text) const { return vy::toUtf8(text); }
};

// Goes through the rows from the top and compares whole identifiers, with regard to case; if two
// rows shared one, the first would hold. The result points into the constant table, so it stays
// valid and nobody has to free it. `IMsgIDException` looks its text up once, when it is
// constructed, and keeps it.
const Entry* findEntry(const std::string& identifier) {
    const Entry* entry = std::ranges::find(catalogue, identifier, &Entry::identifier);
    return entry == std::end(catalogue) ? nullptr : entry;
}

} // namespace

std::string BaseMsgID::getText() const {
    std::string identifier = getIdentifier();
    const Entry* entry = findEntry(identifier);
    // Without a row, the user at least sees the identifier. The arguments do not appear in it.
    if (!entry)
        return identifier;

    std::string text;
    // The part of the sentence that is still to be copied. It is a view, so cutting it leaves the
    // table as it is.
    std::string_view rest = entry->sentence;
    // For "The property {0} can be read but not set." and the argument "Color", `brace` is 13. The
    // 13 characters before it are copied, then "Color", and 16 characters are cut, which leaves "
    // can be read but not set." for the next search. Arguments go to `text` and not to `rest`, so
    // braces inside an argument are kept as they are and not filled in.
    for (std::size_t brace = 0; (brace = rest.find('{')) != rest.npos; rest.remove_prefix(brace + 3)) {
        text += rest.substr(0, brace);
        // A placeholder without an argument vanishes: "Invalid {0}. {1}" with only "Size" gives
        // "Invalid Size. ". A character below '0' makes the difference negative, which turns into
        // a huge unsigned index and fails the same test, so `arguments_` is not read out of range.
        if (const std::size_t index = rest[brace + 1] - '0'; index < arguments_.size())
            text += std::visit(AsText{}, arguments_[index]);
    }
    // Adds what follows the last placeholder, or the whole sentence when it has none.
    return text += rest;
}

bool BaseMsgID::isWarning() const {
    const Entry* entry = findEntry(getIdentifier());
    // An identifier without a row counts as an error, so a message that was left out of the table
    // is not played down.
    return entry && entry->isWarning;
}

} // namespace resource_core
