/*
 * Turns the line settings into pens and strokes lines with them. The constructor converts the
 * stipple pattern into dash lengths once, and `makePen` puts them into each pen. A shaded line is
 * first cut into pieces of one colour, which remember how far the dashes have run, so that the
 * pattern goes on across them. A single piece is stroked as a plain line or loop; several are
 * stroked one after another, with the caps added separately.
 */
#include "kzcore/painter/Stroker.h"

#include <bit>

namespace kz::renderer {

using namespace gui_objects;

namespace {

constexpr int patternBits = 16;
constexpr std::uint16_t solid = 0xFFFF;

/// The pixels after which a varying colour is looked up again.
constexpr double colorStep = 2;

/// At most a pixel from `from`.
Point2d stepTowards(Point2d from, Point2d to) {
    // For points 4 pixels apart the share is 1/4. Points closer than a pixel, or coinciding, are
    // limited to a share of 1, which is `to`.
    return mix(from, to, std::min(1 / distance(from, to), 1.0));
}

} // namespace

double limitedSize(float pixels) {
    constexpr double largest = 2000;
    return pixels > 1 ? std::min<double>(pixels, largest) : 1;
}

Stroker::Stroker(const Settings& settings, Draw2D& surface) : settings_(settings), surface_(surface) {
    std::uint16_t pattern = settings.attributes.stipplePattern;
    if (pattern == solid || pattern == 0)
        return;
    // Dashes begin with a stroke and end with a gap, so the pattern is turned until it does, too.
    const int turns = std::countr_zero(static_cast<std::uint16_t>(pattern & ~std::rotl(pattern, 1)));
    pattern = std::rotr(pattern, turns);

    const double factor = std::max(settings.attributes.stippleFactor, 1);
    dashOffset_ = (patternBits - turns) % patternBits * factor;
    for (int bit = 0; bit < patternBits; ++bit) {
        const bool drawn = (pattern >> bit & 1) != 0;
        // Even places hold strokes and odd ones gaps, so a new entry is due exactly when the bit
        // differs from the one before.
        if (drawn == (dashes_.size() % 2 == 0))
            dashes_.push_back(0);
        dashes_.back() += factor;
    }
}

Pen Stroker::makePen(const Color4d& color, double lengthBefore) const {
    return {.color = color,
            .width = limitedSize(settings_.attributes.lineWidth),
            .cap = dashes_.empty() ? settings_.line.cap : LineCap::Butt,
            .join = settings_.line.join,
            .dashes = dashes_,
            .dashOffset = dashOffset_ + (std::isfinite(lengthBefore) ? std::abs(lengthBefore) : 0),
            .smooth = settings_.line.smoothing};
}

void Stroker::stroke(std::span<const Point2d> points, bool closed, const Color4d& color,
                     double lengthBefore) const {
    // An empty pattern leaves `dashes_` empty, just as a solid one does, so it has to be caught
    // here.
    if (settings_.attributes.stipplePattern != 0)
        surface_.strokeLine(points, closed, makePen(color, lengthBefore));
}

void Stroker::stroke(std::span<const ShadedPoint> points, bool closed,
                     const gui_objects::renderer::Texture* texture, double lengthBefore) const {
    std::vector<Piece> pieces = cutIntoPieces(points, texture, lengthBefore);
    if (pieces.size() == 1) {
        const auto& [outline, color, before] = pieces.front();
        // A loop needs three corners besides the repeated first point. The points A, B, A are
        // stroked as an open line.
        const bool loop = closed && outline.size() > 3;
        stroke(std::span(outline).first(outline.size() - (loop ? 1 : 0)), loop, color.asColor4d(), before);
    } else if (!pieces.empty() && settings_.attributes.stipplePattern != 0) {
        strokePieces(pieces, closed);
    }
}

std::vector<Stroker::Piece> Stroker::cutIntoPieces(std::span<const ShadedPoint> points,
                                                   const gui_objects::renderer::Texture* texture,
                                                   double lengthBefore) {
    std::vector<Piece> pieces;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const ShadedPoint &from = points[i - 1], &to = points[i];
        const double length = distance(from.position, to.position);
        // Vertices that stand twice because of a colour jump are passed over here.
        if (length == 0)
            continue;
        // With a varying shade, 5 pixels take 3 steps, whose colours are taken at 1/6, 1/2 and 5/6
        // of the length.
        const int steps = from.shade == to.shade ? 1 : static_cast<int>(std::ceil(length / colorStep));
        for (int step = 0; step < steps; ++step) {
            const Color4b color = asColor4b(mix(from, to, (step + 0.5) / steps).shade.resolve(texture));
            if (!pieces.empty() && pieces.back().color == color)
                continue;
            const double share = double(step) / steps;
            const Point2d start = mix(from.position, to.position, share);
            // At step 0 the previous piece already ends at this point.
            if (step > 0)
                pieces.back().points.push_back(start);
            pieces.push_back({{start}, color, lengthBefore + length * share});
        }
        pieces.back().points.push_back(to.position);
        lengthBefore += length;
    }
    return pieces;
}

/// Opaque pieces reach a little under the next one. That hides the seam, and makes the join at a corner.
void Stroker::strokePieces(std::vector<Piece>& pieces, bool closed) const {
    const auto isOpaque = [](const Piece& piece) { return piece.color.alpha == 255; };
    const auto strokeCap = [&](const Piece& piece, Point2d end, Point2d inner) {
        const Pen pen = makePen(piece.color.asColor4d(), 0);
        // A cap overlaps the line's body, which would show in a translucent colour. Dashed pens
        // have butt caps and so get none.
        if (!closed && pen.cap != LineCap::Butt && isOpaque(piece))
            surface_.strokeLine(std::array{end, stepTowards(end, inner)}, false, pen);
    };
    strokeCap(pieces.front(), pieces.front().points[0], pieces.front().points[1]);
    strokeCap(pieces.back(), pieces.back().points.rbegin()[0], pieces.back().points.rbegin()[1]);

    for (std::size_t i = 0; i < pieces.size(); ++i) {
        Piece& piece = pieces[i];
        const Piece& next = pieces[(i + 1) % pieces.size()];
        if ((closed || i + 1 < pieces.size()) && isOpaque(piece) && isOpaque(next))
            piece.points.push_back(stepTowards(next.points[0], next.points[1]));
        Pen pen = makePen(piece.color.asColor4d(), piece.lengthBefore);
        // Any other cap would reach over the neighbouring pieces.
        pen.cap = LineCap::Butt;
        surface_.strokeLine(piece.points, false, pen);
    }
}

} // namespace kz::renderer
