/*
 * Gathers faces so that many are painted by one cairo call, without changing what lies on top.
 * Flat and shaded faces wait in separate lists, and adding to one first flushes the other, so at
 * most one list holds anything. A flush paints the list and empties it.
 */
#include "cairo/pdf/FaceBatch.h"

namespace gui_objects::pdf {

void FaceBatch::addFlat(std::span<const Point2d> corners, const Color4d& color) {
    flushShaded();
    // Must come before the new colour is stored, because the flush paints with `flatColor_`.
    if (color != flatColor_)
        flushFlat();
    flatColor_ = color;
    flat_.push_back(makeOutline(corners));
}

void FaceBatch::addShaded(const std::array<Corner, 3>& corners) {
    flushFlat();
    const auto isTranslucent = [](const Corner& corner) { return corner.color.alpha < 1; };
    // The sheet begins with the first translucent triangle, and opaque ones before it are flushed.
    // From then on opaque triangles must fit the sheet too. One that does not fit has the batch
    // painted and starts a new sheet, so a sheet exists only while triangles wait.
    if (translucentSheet_ || std::ranges::any_of(corners, isTranslucent)) {
        const Outline face =
            makeOutline(std::array{corners[0].position, corners[1].position, corners[2].position});
        if (!translucentSheet_ || !translucentSheet_->tryAdd(face)) {
            flushShaded();
            translucentSheet_.emplace(context_.getBounds()).tryAdd(face);
        }
    }
    shaded_.push_back(corners);
}

void FaceBatch::flush() {
    flushFlat();
    flushShaded();
}

void FaceBatch::flushFlat() {
    if (flat_.empty())
        return;
    const auto addPaths = [&](const std::vector<Outline>& faces) {
        for (const Outline& face : faces)
            context_.addPath(face, true);
    };
    context_.setColor(flatColor_);
    // One fill colours a spot once, however many of its outlines cover it, so translucent layers
    // need fills of their own. They get no stroke, which would blend a second time along the
    // edges.
    if (flatColor_.alpha < 1) {
        // Layers of one colour give the same blend in any order.
        for (const std::vector<Outline>& sheet : joinIntoSheets(flat_, context_.getBounds())) {
            addPaths(sheet);
            cairo_fill(context_.get());
        }
    } else {
        addPaths(flat_);
        // The path is kept for the stroke, which covers the hairline gaps that antialiasing leaves
        // between neighbouring faces.
        cairo_fill_preserve(context_.get());
        context_.stroke({.color = flatColor_, .width = seamWidth, .join = LineJoin::Bevel});
    }
    flat_.clear();
}

void FaceBatch::flushShaded() {
    if (shaded_.empty())
        return;
    const CairoPattern mesh(cairo_pattern_create_mesh(), cairo_pattern_destroy);
    std::vector<Point2d> positions;
    for (const std::array<Corner, 3>& corners : shaded_) {
        cairo_mesh_pattern_begin_patch(mesh.get());
        for (unsigned i = 0; i < corners.size(); ++i) {
            const auto& [position, color] = corners[i];
            positions.push_back(position);
            // The first call sets the starting corner, the next two draw sides, and ending the
            // patch closes the triangle.
            cairo_mesh_pattern_line_to(mesh.get(), position.x, context_.toUser(position).y);
            cairo_mesh_pattern_set_corner_color_rgba(mesh.get(), i, color.red, color.green, color.blue,
                                                     color.alpha);
        }
        cairo_mesh_pattern_end_patch(mesh.get());
    }
    cairo_set_source(context_.get(), mesh.get());
    // The mesh is transparent outside its patches, so one rectangle around all the corners paints
    // just the triangles.
    context_.addRectangle(getPixelBounds(positions));
    cairo_fill(context_.get());
    shaded_.clear();
    translucentSheet_.reset();
}

} // namespace gui_objects::pdf
