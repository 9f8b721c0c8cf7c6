#pragma once

#include <string>

namespace kz::openscenegraph {

/// Whether a model file is empty or, as far as its format tells, ends before it should. Several of osgDB's
/// readers crash on such a file, and others give what there is of it without a word.
bool isCutShort(const std::string& path);

} // namespace kz::openscenegraph
