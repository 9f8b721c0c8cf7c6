#pragma once

#include "gui_objects/Image.h"

#include <string>

/// What poppler's tools, an independent reader, find in a PDF file.
namespace test {

gui_objects::Image renderPdf(const std::string& path, int pixelsPerInch);
int countPdfImages(const std::string& path);
std::string getPdfText(const std::string& path);

} // namespace test
