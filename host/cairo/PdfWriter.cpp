/*
 * Records drawing calls as a PDF page in memory and delivers its bytes through a promise when the
 * surface is destroyed. Flat faces and triangles drawn as vectors gather in a `FaceBatch`. Other
 * drawing goes through `flushed()`, which paints the waiting faces first, so that later items lie
 * over earlier ones.
 */
#include "cairo/Fonts.h"
#include "cairo/ImageWriters.h"
#include "cairo/pdf/FaceBatch.h"
#include "cairo/pdf/Shading.h"

#include <cairo-pdf.h>

namespace kz {

using namespace gui_objects;

namespace {

constexpr double pointsPerInch = 72;

// The order of the members matters. Cairo writes into `bytes_` through its address, so the string
// is made before the page and outlives it, and the batch refers to the context made before it.
// `result_` refers to the writer's promise, so the writer must outlive the surface.
class PdfSurface final : public Draw2D {
public:
    PdfSurface(int width, int height, double pointsPerPixel, std::promise<std::string>& result)
        : page_(cairo_pdf_surface_create_for_stream(appendToString, &bytes_, width * pointsPerPixel,
                                                    height * pointsPerPixel),
                cairo_surface_destroy),
          context_(page_.get(), width, height),
          faces_(context_),
          result_(result) {
        // The page is measured in points, but drawing goes on in pixels. At 96 pixels per inch the
        // factor is 72 / 96 = 0.75, and 800 pixels take 600 points.
        cairo_scale(context_.get(), pointsPerPixel, pointsPerPixel);
    }

    ~PdfSurface() override {
        // A destructor must not throw, so a failure goes into the promise. Cairo keeps the first
        // error in its status, so checking here also catches errors of earlier calls.
        try {
            faces_.flush();
            checkStatus(cairo_status(context_.get()));
            // Finishing writes the rest of the document to `bytes_`, so it must come before the
            // string is moved out.
            cairo_surface_finish(page_.get());
            checkStatus(cairo_surface_status(page_.get()));
            result_.set_value(std::move(bytes_));
        } catch (...) {
            result_.set_exception(std::current_exception());
        }
    }

    void clearBackground(int width, int height, const Color4d& color) override {
        flushed().fillBackground(width, height, color);
    }

    // The waiting faces belong to the old clip and must be painted before it changes.
    void setClip(const Rectangle2i& area) override { flushed().setClip(area); }

    void fillFace(std::span<const Point2d> corners, const Color4d& color) override {
        faces_.addFlat(corners, color);
    }

    void shadeTriangle(const ShadedTriangle& corners,
                       const gui_objects::renderer::Texture* texture) override {
        // An image is painted at once and so needs the flush; vectors join the batch in their
        // turn.
        if (texture && pdf::hasFineTexels(corners, *texture))
            pdf::paintAsImage(flushed(), corners, *texture);
        else
            pdf::addAsVectors(faces_, corners, texture);
    }

    void strokeLine(std::span<const Point2d> points, bool closed, const Pen& pen) override {
        flushed().stroke(points, closed, pen);
    }

    void drawText(const font::TextHandler& text, Point2d anchor) override {
        const auto [x, y] = context_.toUser(anchor);
        font::showText(flushed().get(), text, x, y);
    }

private:
    /// For whatever must lie on top of the faces so far.
    const CairoContext& flushed() {
        faces_.flush();
        return context_;
    }

    std::string bytes_;
    CairoSurface page_;
    CairoContext context_;
    pdf::FaceBatch faces_;
    std::promise<std::string>& result_;
};

} // namespace

std::unique_ptr<Draw2D> PdfWriter::createSurface() {
    return std::make_unique<PdfSurface>(getWidth(), getHeight(), pointsPerInch / pixelsPerInch_, result_);
}

} // namespace kz
