#pragma once

#include "gui_objects/Image.h"

#include <string>

namespace gui_objects {

/// Writes the picture without its alpha, whole or not at all (`services::writeWholeFile`). Throws
/// `std::runtime_error` when the file cannot be written.
void writePng(const Image& image, const std::string& path);
/// Throws `std::runtime_error` when the file cannot be read.
Image readPng(const std::string& path);

} // namespace gui_objects
