#pragma once

#include <string>

namespace kz::openscenegraph {

enum class FileCheck { Whole, Empty, UnknownFormat, CutShort };

/// Whether a model file is empty, in a format that is not read, or, as far as its format tells, ends before
/// it should. Several of osgDB's readers crash on a file that is cut short, and others give what there is of
/// it without a word. Reads the file at most once, in a little memory whatever it holds; `path` must name a
/// regular file, or the check may wait or read for ever.
FileCheck checkWhole(const std::string& path);

} // namespace kz::openscenegraph
