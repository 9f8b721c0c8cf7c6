/*
 * Paints into an opaque image in memory and delivers a copy through a promise when the surface is
 * destroyed. Two ways lead to the same pixels: cairo draws lines and backgrounds, while rows from
 * `RasterDraw2D` are blended straight into the memory by `blendRow`. The clip is therefore set in
 * both, and cairo is told of each direct access.
 */
#include "cairo/CairoContext.h"
#include "cairo/ImageWriters.h"
#include "cairo/Pixels.h"
#include "gui_objects/RasterDraw2D.h"

namespace kz {

using namespace gui_objects;

namespace {

class PictureSurface final : public RasterDraw2D {
public:
    PictureSurface(int width, int height, std::promise<Image>& result)
        : RasterDraw2D(width, height),
          pixels_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height), cairo_surface_destroy),
          context_(pixels_.get(), width, height),
          result_(result) {
        // If this throws, the destructor does not run and the promise stays unset; the caller of
        // `createSurface` gets the exception.
        checkStatus(cairo_surface_status(pixels_.get()));
        context_.fillBackground(width, height, {1, 1, 1});
    }

    ~PictureSurface() override {
        try {
            checkStatus(cairo_status(context_.get()));
            result_.set_value(toImage(pixels_.get()));
        } catch (...) {
            result_.set_exception(std::current_exception());
        }
    }

    void clearBackground(int width, int height, const Color4d& color) override {
        context_.fillBackground(width, height, {color.red, color.green, color.blue});
    }

    void setClip(const Rectangle2i& area) override {
        RasterDraw2D::setClip(area);
        context_.setClip(area);
    }

    void strokeLine(std::span<const Point2d> points, bool closed, const Pen& pen) override {
        // Cairo's time grows faster than the line, so a long one goes in parts where that cannot be seen.
        // Two parts share a segment, which keeps the join between them.
        constexpr std::size_t partSize = 500;
        // The shared segment is painted twice, which would show in a translucent pen. Dashes would
        // start afresh in each part, and square caps would stick out at the cuts.
        if (!closed && pen.color.alpha == 1 && pen.dashes.empty() && pen.cap != LineCap::Square)
            for (; points.size() > partSize; points = points.subspan(partSize - 2))
                context_.stroke(points.first(partSize), false, pen);
        context_.stroke(points, closed, pen);
    }

private:
    // Writes past cairo's clip and checks no bounds, so the row must already lie within the clip
    // and the surface.
    void blendRow(int x, int y, std::span<const Color4b> pixels) override {
        cairo_surface_flush(pixels_.get());
        std::uint32_t* target = getRow(pixels_.get(), y) + x;
        for (const Color4b& over : pixels) {
            const Color4b under = unpack(*target);
            const auto blend = [&](std::uint8_t Color4b::*part) {
                // Adding 127 rounds to the nearest value. A part of 200 with alpha 128 over 100
                // gives (25600 + 12700 + 127) / 255 = 150; alpha 0 leaves the pixel as it was and
                // 255 replaces it.
                return static_cast<std::uint8_t>(
                    (over.*part * over.alpha + under.*part * (255 - over.alpha) + 127) / 255);
            };
            *target++ = pack({blend(&Color4b::red), blend(&Color4b::green), blend(&Color4b::blue)});
        }
        // Cairo may hold on to what it knew of the pixels unless it is told that they changed.
        cairo_surface_mark_dirty(pixels_.get());
    }

    CairoSurface pixels_;
    CairoContext context_;
    std::promise<Image>& result_;
};

} // namespace

std::unique_ptr<Draw2D> PictureWriter::createSurface() {
    return std::make_unique<PictureSurface>(getWidth(), getHeight(), result_);
}

} // namespace kz
