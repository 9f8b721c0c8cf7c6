/*
 * Runs poppler's command line tools on a PDF file and fails the current test if one exits with an
 * error.
 */
#include "support/Pdf.h"

#include "cairo/Png.h"
#include "support/Process.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace test {

namespace {

std::string run(const std::string& command) {
    const CommandResult result = runCommand(command);
    EXPECT_EQ(result.exitCode, 0) << command << '\n' << result.output;
    return result.output;
}

} // namespace

gui_objects::Image renderPdf(const std::string& path, int pixelsPerInch) {
    // With -singlefile the tool draws just the first page and appends .png to the name, so a.pdf
    // gives a.pdf.png. Even a warning counts as output and fails the test.
    EXPECT_EQ(run("pdftoppm -png -singlefile -r " + std::to_string(pixelsPerInch) + " '" + path + "' '" +
                  path + "'"),
              "");
    return gui_objects::readPng(path + ".png");
}

int countPdfImages(const std::string& path) {
    constexpr int headingLines = 2;
    // Each image has a line below the heading: 3 line ends mean 1 image.
    return static_cast<int>(std::ranges::count(run("pdfimages -list '" + path + "'"), '\n')) - headingLines;
}

std::string getPdfText(const std::string& path) {
    return run("pdftotext '" + path + "' -");
}

} // namespace test
