/*
 * Turns the field types of commands and events into stream text and back, through overloads of
 * `write` and `read` whose order and format must agree. Readers of raw characters first step over
 * the line end that the field before has left. Malformed input shows in the state of the stream.
 * The readers of strings, colors and rectangles store their value only while the stream is good,
 * so a failed read leaves the target as it was.
 */
#include "protocol/WireFields.h"

#include <tuple>

namespace kz::openscenegraph::wire {
namespace {

/// Steps over the line end that the field before has left.
void beginLine(std::istream& in) {
    if (in.peek() == '\n')
        in.get();
}

// Reads an enum as its number. The number starts from the current setting, so a read that stores
// nothing leaves the setting unchanged.
template <class Setting>
void readSetting(std::istream& in, Setting& setting) {
    int number = static_cast<int>(setting);
    read(in, number);
    setting = static_cast<Setting>(number);
}

// Holds the one field order that `write` and `read` of the statistics share. As a template it
// takes const and mutable objects alike, and `std::tie` gives references, so that reading fills
// the object itself.
template <class Statistics>
auto tieFields(Statistics& s) {
    return std::tie(s.frame, s.preDraw, s.clear, s.conditioning, s.update, s.cull, s.draw, s.postDraw,
                    s.numVisited, s.numVisible, s.reserved, s.numPeeledCameras, s.freeGpuMemory);
}

/// Reads the numbers in turn until the stream ends; those after the end stay 0.
template <class... Numbers>
void readUpToEnd(std::istream& in, Numbers&... numbers) {
    // The `&&` fold stops at the first number that brings the stream to its end. If a pointer
    // record ends right after `1 10 20`, the button is 1, x is 10, y is 20, and the global
    // position and modifiers stay 0.
    static_cast<void>(((in >> numbers, !in.eof()) && ...));
}

void readPointerRecord(std::istream& in, UI_EventRecord::Type type, UI_EventRecord& record) {
    int button = 0, x = 0, y = 0, globalX = 0, globalY = 0, modifiers = 0;
    // The text has the modifiers last, whereas the initializers below take them before the global
    // position.
    readUpToEnd(in, button, x, y, globalX, globalY, modifiers);
    if (type == UI_EventRecord::ButtonDown)
        record.initializeButtonDown(button, x, y, modifiers, false, globalX, globalY);
    else if (type == UI_EventRecord::ButtonMotion)
        record.initializeButtonMotion(button, x, y, modifiers, globalX, globalY);
    else
        record.initializeButtonUp(button, x, y, modifiers, globalX, globalY);
}

void readKeyRecord(std::istream& in, UI_EventRecord::Type type, UI_EventRecord& record) {
    int key = 0, character = 0, modifiers = 0;
    readUpToEnd(in, key, character, modifiers);
    if (type == UI_EventRecord::KeyDown)
        record.initializeKeyDown(key, character, modifiers);
    else
        record.initializeKeyUp(key, character, modifiers);
}

} // namespace

void read(std::istream& in, std::uint32_t& index) {
    in >> index;
}

void write(std::ostream& out, Cookie cookie) {
    write(out, cookie.getValue());
}

void read(std::istream& in, Cookie& cookie) {
    std::int64_t value = 0;
    in >> value;
    // Assigned even after a failed read: without a number in the stream the cookie becomes
    // `Cookie(0)` and does not keep its former value.
    cookie = Cookie(value);
}

void read(std::istream& in, gui_objects::scene_server::RenderMode& mode) {
    readSetting(in, mode);
}

void read(std::istream& in, gui_objects::scene_server::RenderingHints& hint) {
    readSetting(in, hint);
}

void write(std::ostream& out, const std::string& text) {
    out << text << '\n';
}

void read(std::istream& in, std::string& text) {
    beginLine(in);
    std::string line;
    // Stops before the line end and leaves it for the next field. Spaces are kept, which `>>`
    // would not do. If the closing line end is missing, `get` fails and `text` stays as it was.
    for (char c = 0; in.peek() != '\n' && in.get(c);)
        line += c;
    if (in.good())
        text = std::move(line);
}

void write(std::ostream& out, const gui_objects::UTF16String& text) {
    // The length comes first, then each code unit as a decimal number, so `AB` becomes `2 65 66`.
    out << text.size();
    for (const unsigned unit : text)
        out << ' ' << unit;
    out << '\n';
}

void read(std::istream& in, gui_objects::UTF16String& text) {
    std::uint32_t count = 0;
    read(in, count);
    if (count == 0)
        return;
    gui_objects::UTF16String units;
    for (int unit = 0; units.size() < count && in >> unit;)
        units += static_cast<char16_t>(unit);
    // The text ends before the first null unit: the units 65, 0 and 66 give `A`. Without a null,
    // `find` returns `npos` and `substr` takes them all.
    text = units.substr(0, units.find(u'\0'));
}

void write(std::ostream& out, gui_objects::Color4b color) {
    // Each channel is written as one raw byte and a line end, not as digits, so 255 takes a single
    // byte.
    for (const std::uint8_t byte : {color.red, color.green, color.blue, color.alpha})
        out << static_cast<char>(byte) << '\n';
}

void read(std::istream& in, gui_objects::Color4b& color) {
    gui_objects::Color4b bytes;
    for (std::uint8_t* byte : {&bytes.red, &bytes.green, &bytes.blue, &bytes.alpha}) {
        // Takes one line end at most, so that a channel of 10, which is a line end itself, is left
        // for `get`. With `>>` such a byte would be skipped as white space.
        beginLine(in);
        *byte = static_cast<std::uint8_t>(in.get());
    }
    if (in.good())
        color = bytes;
}

void write(std::ostream& out, const gui_objects::Rectangle2i& rectangle) {
    writeAll(out, rectangle.getXMin(), rectangle.getYMin(), rectangle.getXMax(), rectangle.getYMax());
}

void read(std::istream& in, gui_objects::Rectangle2i& rectangle) {
    int xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    readAll(in, xmin, ymin, xmax, ymax);
    // Reversed bounds mark the stream as failed, which also keeps them out of `rectangle`. Equal
    // bounds pass, so 5, 5, 5, 5 is accepted.
    if (xmax < xmin || ymax < ymin)
        in.setstate(std::ios::failbit);
    if (in.good())
        rectangle = {xmin, ymin, xmax, ymax};
}

void write(std::ostream& out, const gui_objects::Point3d& point) {
    writeAll(out, point.x, point.y, point.z);
}

void read(std::istream& in, gui_objects::Point3d& point) {
    readAll(in, point.x, point.y, point.z);
}

void write(std::ostream& out, const UI_EventRecord& record) {
    write(out, record.getType());
    const qopoint local = record.getScreenPoint(), global = record.getGlobalScreenPoint();
    if (record.isPointerEvent())
        writeAll(out, record.getButton(), local.h, local.v, global.h, global.v, record.getModifiers());
    else if (record.isKeyEvent())
        writeAll(out, record.getKey(), record.getCharacter(), record.getModifiers());
}

void read(std::istream& in, UI_EventRecord& record) {
    UI_EventRecord::Type type = UI_EventRecord::None;
    read(in, type);
    if (in.eof())
        return;
    // A temporary record of the type tells which layout follows. For a type that is neither,
    // nothing more is read, just as `write` puts nothing after it.
    if (UI_EventRecord(type).isPointerEvent())
        readPointerRecord(in, type, record);
    else if (UI_EventRecord(type).isKeyEvent())
        readKeyRecord(in, type, record);
}

void write(std::ostream& out, const RenderStatistics& statistics) {
    std::apply([&](auto&... values) { writeAll(out, values...); }, tieFields(statistics));
}

void read(std::istream& in, RenderStatistics& statistics) {
    std::apply([&](auto&... values) { readAll(in, values...); }, tieFields(statistics));
}

void write(std::ostream& out, const std::unique_ptr<gui_objects::CData>& image) {
    // The text has no mark for null: a null image is written as a default `CData`, and `read`
    // always makes an object, so null does not survive the trip.
    if (image)
        image->serialize(out);
    else
        gui_objects::CData().serialize(out);
}

void read(std::istream& in, std::unique_ptr<gui_objects::CData>& image) {
    image = std::make_unique<gui_objects::CData>();
    image->unserialize(in);
}

} // namespace kz::openscenegraph::wire
