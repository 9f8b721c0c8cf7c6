/*
 * Paints points, polylines and text with its box. Each function builds a vertex stage and a view
 * volume from the settings, clips in clip coordinates and only then moves the result to the
 * surface. Points and text are kept or dropped whole by a single position, while lines and the box
 * are cut at the planes. What is left of a line goes to a `Stroker`, piece by piece.
 */
#include "kzcore/painter/Primitives.h"

#include "kzcore/painter/Stroker.h"
#include "kzcore/painter/VertexStage.h"
#include "kzcore/painter/ViewVolume.h"

namespace kz::renderer {

using namespace gui_objects;

namespace {

/// A vertex on the border between two pixels goes to the upper one, unless the scissor hides that.
Point2d alignToPixelCenter(Point2d point, const Attributes& attributes) {
    constexpr double tolerance = 0.01;
    // The tolerance sends both 4.995 and 5 to 5.5, but 4.98 to 4.5, so small rounding errors do
    // not move a vertex by a pixel. With the scissor ending at 100, a coordinate of 100 becomes
    // 99.5 instead of 100.5.
    const auto align = [&](double coordinate, int scissorEnd) {
        const bool atScissor = attributes.scissoring && std::abs(coordinate - scissorEnd) < tolerance;
        return atScissor ? scissorEnd - 0.5 : std::floor(coordinate + tolerance) + 0.5;
    };
    return {align(point.x, attributes.scissorRectangle.getXMax()),
            align(point.y, attributes.scissorRectangle.getYMax())};
}

/// Where the colour jumps from one segment to the next, the vertex between them stands twice.
VertexVector collectVertices(const Settings& settings, const VertexStage& stage, const Polyline& line) {
    const VertexData& data = settings.data;
    const bool jumps = !settings.attributes.smoothShading || data.colors.binding == Binding::PerPrimitive ||
                       data.normals.binding == Binding::PerPrimitive;
    const std::size_t size = line.vertices.size();
    VertexVector vertices;
    // A closed line has one more segment, back to its start: 0, 1, 2 becomes 0, 1, 2, 0, or 0, 1,
    // 1, 2, 2, 0 where colours jump. The line must not be empty, or `size - 1` wraps round.
    for (unsigned segment = 0; segment < (line.closed ? size : size - 1); ++segment) {
        const unsigned from = line.vertices[segment], to = line.vertices[(segment + 1) % size];
        const auto append = [&](unsigned vertex) {
            // Each segment counts as a primitive of its own, and its end `to` gives the colour
            // under flat shading.
            ViewVolume::append(vertices, stage.getPosition(vertex),
                               stage.getShade(line.primitive + segment, vertex, to, Side::Front));
        };
        if (segment == 0 || jumps)
            append(from);
        append(to);
    }
    return vertices;
}

/// Clip planes do not cut the box, but the edges of the volume do: a corner far beyond them would not keep
/// its place on the surface.
void paintTextBox(const Settings& settings, Draw2D& surface, const VertexStage& stage) {
    const ViewVolume volume(settings, ViewVolume::PlaneSet());
    VertexVector outline;
    // This order goes round the box; counting straight up would cross it.
    for (const unsigned corner : {0, 1, 3, 2})
        ViewVolume::append(outline, stage.getPosition(corner), {});
    const auto toSurface = [&](const VertexVector& vertices, std::size_t first, std::size_t count) {
        std::vector<Point2d> points;
        for (std::size_t i = first; i < first + count; ++i)
            points.push_back(volume.toSurface(vertices, i).position);
        return points;
    };

    if (settings.text.background) {
        VertexVector face = outline;
        clip_polygon(face, volume.getPlanes());
        if (face.getSize() > 0)
            surface.fillFace(toSurface(face, 0, face.getSize()), settings.text.background->asColor4d());
    }
    if (settings.text.edge) {
        VertexVector loop = outline;
        ViewVolume::append(loop, stage.getPosition(0), {});
        LinePieces pieces;
        const bool cut = clip_lineloop(loop, volume.getPlanes(), pieces);
        std::size_t next = 0;
        for (const std::size_t length : pieces.lengths) {
            // An uncut loop still ends with its first corner, which this `stroke` does not want
            // repeated: five vertices give four points. `next` must pass over all five
            // nevertheless.
            const std::vector<Point2d> points = toSurface(pieces.vertices, next, cut ? length : length - 1);
            Stroker(settings, surface).stroke(points, !cut, settings.text.edge->asColor4d());
            next += length;
        }
    }
}

} // namespace

void paintPoint(const Settings& settings, Draw2D& surface, unsigned primitive, unsigned vertex) {
    const VertexStage stage(settings);
    const ViewVolume volume(settings);
    const Point4d position = stage.getPosition(vertex);
    if (!volume.contains(position))
        return;

    const Point2d center = volume.toSurface(position);
    const Color4d color = stage.getShade(primitive, vertex).resolve(stage.getTexture());
    const double size = limitedSize(settings.attributes.pointSize);
    if (settings.attributes.roundPoints) {
        // A line of no length with round caps is a disc as wide as the pen.
        surface.strokeLine(std::array{center, center}, false,
                           {.color = color, .width = size, .cap = LineCap::Round});
        return;
    }
    // The square has a whole number of pixels to a side: a size of 2.4 reaches 1 pixel each way
    // from the centre, a size of 3 reaches 1.5.
    const double half = std::round(size) / 2;
    const auto corner = [&](int x, int y) { return Point2d{center.x + x * half, center.y + y * half}; };
    surface.fillFace(std::array{corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1)}, color);
}

void paintLine(const Settings& settings, Draw2D& surface, const Polyline& line) {
    if (line.vertices.size() < 2)
        return;
    const VertexStage stage(settings);
    const ViewVolume volume(settings);
    const VertexVector vertices = collectVertices(settings, stage, line);
    LinePieces pieces;
    bool closed = false;
    // Once cut, a loop falls into open pieces. Only an uncut one is stroked as closed, and it
    // still repeats its first point, as the stroker expects here.
    if (line.closed)
        closed = !clip_lineloop(vertices, volume.getPlanes(), pieces);
    else
        clip_linestrip(vertices, volume.getPlanes(), pieces);

    const Stroker stroker(settings, surface);
    std::size_t next = 0;
    for (const std::size_t length : pieces.lengths) {
        std::vector<ShadedPoint> points(length);
        for (ShadedPoint& point : points) {
            // The pieces lie end to end in one list of vertices, so `next` runs on from piece to
            // piece.
            point = volume.toSurface(pieces.vertices, next++);
            if (settings.attributes.alignVertexCenters)
                point.position = alignToPixelCenter(point.position, settings.attributes);
        }
        stroker.stroke(points, closed, stage.getTexture(), line.lengthBefore);
    }
}

void paintText(const Settings& settings, Draw2D& surface, const std::vector<UTF16String>& lines) {
    const TextSettings& text = settings.text;
    const VertexStage stage(settings);
    const ViewVolume volume(settings, text.clipping ? ViewVolume::PlaneSet().set() : ViewVolume::PlaneSet());
    const Point4d anchor = stage.toClip(text.position);
    if (!text.font || !volume.contains(anchor))
        return;

    // The box is painted first so that the text lies over it. Its corners are the vertex positions
    // 0 to 3, whereas the text is placed by `text.position`.
    if (text.background || text.edge)
        paintTextBox(settings, surface, stage);
    const auto handler = text.font->createTextHandler(text.interpreter, text.props, font::ImageType::RGBA,
                                                      text.smoothing && text.handlerFlag, text.pixelsPerPoint,
                                                      text.color, lines);
    surface.drawText(*handler, volume.toSurface(anchor));
}

} // namespace kz::renderer
