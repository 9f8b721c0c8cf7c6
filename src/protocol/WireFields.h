#pragma once

#include "gui_objects/CData.h"
#include "gui_objects/Font.h"
#include "gui_objects/Input.h"
#include "kzcore/Event.h"
#include "kzcore/ImageWriter.h"
#include "kzcore/RenderSettings.h"
#include "scene/Vocabulary.h"

#include <osg/Node>

#include <ostream>

namespace kz::openscenegraph {

/// The two nodes of a group peer: the top one goes into the parent, and the attach one, the top itself or a
/// node inside it, takes the children.
struct GroupNodes {
    osg::ref_ptr<osg::Node> top;
    osg::ref_ptr<osg::Node> attach;
};

} // namespace kz::openscenegraph

/// The text of each kind of field: one `write` and one `read` for each.
///
/// A writer ends its field with a line end. A reader leaves that line end in the stream, as the reader of a
/// record's id does, which is how a string or a colour finds its first byte even if that is white space. No
/// reader throws; one that meets the end of the stream leaves its destination as it was, unless it says
/// otherwise. Memory grows only with the text that was read, never with a count in it.
namespace kz::openscenegraph::wire {

template <class T>
concept Number = std::is_arithmetic_v<T>;
template <class T>
concept Enumeration = std::is_enum_v<T>;

template <Number T>
void write(std::ostream& out, T number) {
    out << number << '\n';
}

/// A number without its line end may have been cut short, and counts as missing.
template <Number T>
void read(std::istream& in, T& number) {
    if (T value{}; in >> value && !in.eof())
        number = value;
}

/// Indices, counts, cookies and most enumerations are taken as read, even at the end of the stream.
void read(std::istream& in, std::uint32_t& index);

void write(std::ostream& out, Cookie cookie);
void read(std::istream& in, Cookie& cookie);

template <Enumeration T>
void write(std::ostream& out, T value) {
    write(out, static_cast<int>(value));
}

template <Enumeration T>
void read(std::istream& in, T& value) {
    int number = 0;
    in >> number;
    value = static_cast<T>(number);
}

void read(std::istream& in, gui_objects::scene_server::RenderMode& mode);
void read(std::istream& in, gui_objects::scene_server::RenderingHints& hint);

/// One line. A string that holds a line end cannot travel.
void write(std::ostream& out, const std::string& text);
void read(std::istream& in, std::string& text);

/// What is read ends before its first zero unit.
void write(std::ostream& out, const gui_objects::UTF16String& text);
void read(std::istream& in, gui_objects::UTF16String& text);

void write(std::ostream& out, gui_objects::Color4b color);
void read(std::istream& in, gui_objects::Color4b& color);

/// Crossed corners fail the stream.
void write(std::ostream& out, const gui_objects::Rectangle2i& rectangle);
void read(std::istream& in, gui_objects::Rectangle2i& rectangle);

void write(std::ostream& out, const gui_objects::Point3d& point);
void read(std::istream& in, gui_objects::Point3d& point);

/// Neither the double click nor what was hit travels. A record cut short after its type is made with the
/// numbers that it kept, the others 0.
void write(std::ostream& out, const UI_EventRecord& record);
void read(std::istream& in, UI_EventRecord& record);

void write(std::ostream& out, const RenderStatistics& statistics);
void read(std::istream& in, RenderStatistics& statistics);

/// A missing image travels as an empty one.
void write(std::ostream& out, const std::unique_ptr<gui_objects::CData>& image);
void read(std::istream& in, std::unique_ptr<gui_objects::CData>& image);

/// An image writer has no text.
inline void write(std::ostream&, const std::unique_ptr<ImageWriter>&) {}
inline void read(std::istream&, std::unique_ptr<ImageWriter>&) {}

/// The whole subtree in OpenSceneGraph's "osg" form, which knows neither user data nor our own node classes.
/// What is read is a new node, or null.
void write(std::ostream& out, const osg::ref_ptr<osg::Node>& node);
void read(std::istream& in, osg::ref_ptr<osg::Node>& node);

/// The top node, and then the way down from it to the attach node, so that the attach node that is read is
/// the one inside the top that is read. An attach node that is not inside its top, as none of a peer is,
/// travels as a node of its own.
void write(std::ostream& out, const GroupNodes& nodes);
void read(std::istream& in, GroupNodes& nodes);

template <class T>
void write(std::ostream& out, const std::vector<T>& list) {
    write(out, list.size());
    for (const T& element : list)
        write(out, element);
}

template <class T>
void read(std::istream& in, std::vector<T>& list) {
    list.clear();
    std::uint32_t count = 0;
    read(in, count);
    for (T element; list.size() < count && (read(in, element), in);)
        list.push_back(element);
}

template <class... Fields>
void writeAll(std::ostream& out, const Fields&... fields) {
    (write(out, fields), ...);
}

template <class... Fields>
void readAll([[maybe_unused]] std::istream& in, Fields&... fields) {
    (read(in, fields), ...);
}

} // namespace kz::openscenegraph::wire
