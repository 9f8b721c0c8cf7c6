#pragma once

#include "gui_objects/Image.h"
#include "kzcore/ImageWriter.h"

#include <future>
#include <stdexcept>
#include <string>

namespace kz {

/// A writer that makes one surface, and hands what was painted on it to another thread.
template <class Result>
class BasicImageWriter : public ImageWriter {
public:
    /// Throws `std::invalid_argument` for a size without area.
    BasicImageWriter(int width, int height) : width_(width), height_(height) {
        if (width < 1 || height < 1)
            throw std::invalid_argument("A printed picture must have an area");
    }

    int getWidth() const override { return width_; }
    int getHeight() const override { return height_; }

    /// To be taken once, before the writer is given away. It is ready when the surface is destroyed, and
    /// holds an exception if the surface failed.
    std::future<Result> getResult() { return result_.get_future(); }

protected:
    std::promise<Result> result_;

private:
    int width_;
    int height_;
};

/// Paints an opaque picture in memory, white at first. `writePng` saves it.
class PictureWriter final : public BasicImageWriter<gui_objects::Image> {
public:
    using BasicImageWriter::BasicImageWriter;

    /// Throws `std::runtime_error` when the picture is too large.
    std::unique_ptr<gui_objects::Draw2D> createSurface() override;
};

/// Makes the bytes of a PDF of one page. Faces, lines and glyphs are vectors; only textures whose texels are
/// too small to be drawn one by one become images.
class PdfWriter final : public BasicImageWriter<std::string> {
public:
    PdfWriter(int width, int height, double pixelsPerInch)
        : BasicImageWriter(width, height), pixelsPerInch_(pixelsPerInch) {}

    std::unique_ptr<gui_objects::Draw2D> createSurface() override;

private:
    double pixelsPerInch_;
};

} // namespace kz
