/*
 * Draws, picks and prints with direct OpenGL and cairo calls, keeping no structure over the data
 * beyond buffers and a sorted list. Loading keeps a pointer to the content and turns it into a
 * stored drawing function, which each frame then runs under a new projection matrix. Picking reads
 * the loaded arrays on the processor and needs no frame before it. Printing uses neither: it fills
 * the quads that preparePrint has projected and sorted, so that call has to come first.
 */
#include "Contender.h"
#include "FloorDrawing.h"
#include "cairo/CairoContext.h"
#include "canvas/GLContext.h"
#include "services/WholeFile.h"
#include "vy/Typed.h"

#include <GL/gl.h>
#include <cairo-pdf.h>

namespace bench {
namespace {

using gui_objects::Point2d;
using gui_objects::Point4d;

/// One pass over the vertices, with no test of segments or triangles.
std::optional<Point3d> findFrontVertex(std::span<const float> xyz, const Matrix4x4d& toClip) {
    // Narrows one matrix row to float, once, outside the loop. There is no division by w, because
    // the projection is orthographic and w stays 1.
    const auto rowOf = [&](int row) {
        return [a = float(toClip(row, 0)), b = float(toClip(row, 1)), c = float(toClip(row, 2)),
                d = float(toClip(row, 3))](const float* p) { return a * p[0] + b * p[1] + c * p[2] + d; };
    };
    const auto x = rowOf(0), y = rowOf(1), depth = rowOf(2);
    // Clip space is 2 units across the whole view, so one pixel is 2 / width of it.
    constexpr float reachX = 2.f * pickTolerance / width, reachY = 2.f * pickTolerance / height;

    // The size must be a multiple of 3, or the loop steps over its end. Smaller depth is nearer,
    // and on a tie the earlier vertex stays.
    const float* front = nullptr;
    for (const float* p = xyz.data(); p != xyz.data() + xyz.size(); p += 3)
        if (std::abs(x(p)) <= reachX && std::abs(y(p)) <= reachY && (!front || depth(p) < depth(front)))
            front = p;
    return front ? std::optional(Point3d{front[0], front[1], front[2]}) : std::nullopt;
}

// One quad in page coordinates. The depth is the sum over its four corners, which sorts just as
// their mean would.
struct PageQuad {
    std::array<Point2d, 4> corners;
    double depth = 0;
    gui_objects::Color4d color;
};

/// The farthest first.
std::vector<PageQuad> projectAndSort(const Sheet& sheet, const Matrix4x4d& toClip) {
    const std::span<const float> xyz = vy::elements<float>(sheet.positions.getPtr());
    const std::span<const std::uint8_t> rgba = vy::elements<std::uint8_t>(sheet.colors.getPtr());
    std::vector<PageQuad> quads(sheet.getNumQuads());
    for (std::uint32_t index = 0; PageQuad & quad : quads) {
        const auto vertices = sheet.getCorners(index++);
        // The first corner's colour stands for the whole quad, and its alpha is left out.
        const auto color = rgba.subspan(4 * vertices.front());
        quad.color = Color4b{color[0], color[1], color[2]}.asColor4d();
        std::ranges::transform(vertices, quad.corners.begin(), [&](std::size_t vertex) {
            const Point4d clip = toClip * Point4d{xyz[3 * vertex], xyz[3 * vertex + 1], xyz[3 * vertex + 2]};
            quad.depth += clip.z;
            // Clip y points up and page y down, hence the minus: clip (-1, 1) becomes the page's
            // corner (0, 0).
            return Point2d{(1 + clip.x) * width / 2, (1 - clip.y) * height / 2};
        });
    }
    std::ranges::sort(quads, std::greater(), &PageQuad::depth);
    return quads;
}

class Floor final : public Contender {
public:
    Floor() {
        context_->setSize(width, height);
        glViewport(0, 0, width, height);
        glClearColor(1, 1, 1, 1);
        // The mode is never changed again, so draw replaces the projection and the model-view
        // matrix stays the identity.
        glMatrixMode(GL_PROJECTION);
        clear();
        context_->present();
    }

    void load(const Content& content) override {
        content_ = &content;
        drawing_ = upload(content);
    }

    void draw(const View& view) override {
        clear();
        glLoadMatrixd(view.getWorldToClip().data());
        drawing_(view);
        context_->present();
    }

    std::optional<Point3d> pick(const View& view) override {
        // Works for a Strip or a Surface after load; for other content std::get throws.
        const auto* strip = std::get_if<Strip>(content_);
        const ArrayBase& positions = strip ? strip->positions : std::get<Surface>(*content_).sheet.positions;
        return findFrontVertex(vy::elements<float>(positions.getPtr()), view.getWorldToClip());
    }

    void preparePrint(const Content& content, const View& view) override {
        quads_ = projectAndSort(std::get<Mosaic>(content).sheet, view.getWorldToClip());
    }

    void print(const View&, const std::string& path) override {
        std::string bytes;
        // The surface writes into the string as it goes, so the string is declared first and
        // outlives it.
        const gui_objects::CairoSurface page(
            cairo_pdf_surface_create_for_stream(gui_objects::appendToString, &bytes, width, height),
            cairo_surface_destroy);
        cairo_t* cr = cairo_create(page.get());
        for (const PageQuad& quad : quads_) {
            cairo_set_source_rgb(cr, quad.color.red, quad.color.green, quad.color.blue);
            // After a fill the path is empty, so the first line_to of a quad only sets its
            // starting point, and the fill closes the outline.
            for (const Point2d corner : quad.corners)
                cairo_line_to(cr, corner.x, corner.y);
            cairo_fill(cr);
        }
        cairo_destroy(cr);
        // Finishing writes the rest of the PDF into the string, so the status and the bytes are
        // read only afterwards.
        cairo_surface_finish(page.get());
        gui_objects::checkStatus(cairo_surface_status(page.get()));
        services::writeWholeFile(path, bytes);
    }

    gui_objects::Image capture() override { return context_->readPixels(width, height); }

private:
    static void clear() { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }

    std::unique_ptr<kz::GLContext> context_ = kz::createOffscreenContext(0);
    const Content* content_ = nullptr;
    // Empty until load, and for a Mosaic also after it; calling it then throws
    // std::bad_function_call.
    Drawing drawing_;
    std::vector<PageQuad> quads_;
};

} // namespace

std::unique_ptr<Contender> createFloor() {
    return std::make_unique<Floor>();
}

} // namespace bench
