/*
 * Draws by handing each operation to a Java `Surface` built around the caller's `Graphics2D`. The
 * constructor looks the methods up once, and the drawing calls reuse them. Heights count upward
 * here and downward in Java, so each operation flips them with `height_`, and colours travel
 * packed into one integer.
 */
#include "java/jdraw/JavaDraw2D.h"

#include "java/javlink/Instance.h"

#include <numeric>

namespace jdraw {
namespace {

using namespace gui_objects;

std::int32_t toArgb(Color4b color) {
    // Alpha takes the top byte: opaque red becomes 0xFFFF0000.
    return color.alpha << 24 | color.red << 16 | color.green << 8 | color.blue;
}

/// The numbers of `java.awt.BasicStroke`.
std::int32_t toJava(LineCap cap) {
    return cap == LineCap::Round ? 1 : cap == LineCap::Square ? 2 : 0;
}

std::int32_t toJava(LineJoin join) {
    return join == LineJoin::Round ? 1 : join == LineJoin::Bevel ? 2 : 0;
}

} // namespace

JavaDraw2D::JavaDraw2D(javlink::Object* graphics, int width, int height)
    : RasterDraw2D(width, height),
      height_(height),
      surface_(
          javlink::construct("com.orvanta.kz.jdraw.Surface", "(Ljava/awt/Graphics2D;I)V", {graphics, width})),
      clear_(javlink::findMethod(surface_.get(), "clear", "(IIII)V")),
      setClip_(javlink::findMethod(surface_.get(), "setClip", "(IIII)V")),
      stroke_(javlink::findMethod(surface_.get(), "stroke", "([DZIZDIID[DD)V")),
      blendRow_(javlink::findMethod(surface_.get(), "blendRow", "(II[I)V")) {}

void JavaDraw2D::clearBackground(int width, int height, const Color4d& color) {
    xrjCall(surface_.get(), clear_, {height_ - height, width, height, toArgb(asColor4b(color))});
}

void JavaDraw2D::setClip(const Rectangle2i& area) {
    RasterDraw2D::setClip(area);
    xrjCall(surface_.get(), setClip_,
            {area.getXMin(), height_ - area.getYMax(), area.getWidth(), area.getHeight()});
}

void JavaDraw2D::strokeLine(std::span<const Point2d> points, bool closed, const Pen& pen) {
    std::vector<double> coordinates;
    coordinates.reserve(2 * points.size());
    for (const Point2d& point : points)
        coordinates.insert(coordinates.end(), {point.x, height_ - point.y});

    // Java takes the offset as a float, which would lose its place far along a line.
    const double period = std::accumulate(pen.dashes.begin(), pen.dashes.end(), 0.0);
    // An empty pattern, or one of zeros, has no period: it goes over without dashes, and `fmod` is
    // spared a zero divisor. With dashes {3, 2}, an offset of 12 becomes 2.
    const bool dashed = period > 0;
    xrjCall(surface_.get(), stroke_,
            {coordinates, closed, toArgb(asColor4b(pen.color)), pen.smooth, pen.width, toJava(pen.cap),
             toJava(pen.join), Pen::miterLimit, dashed ? pen.dashes : std::span<const double>(),
             dashed ? std::fmod(pen.dashOffset, period) : 0.0});
}

void JavaDraw2D::blendRow(int x, int y, std::span<const Color4b> pixels) {
    // A member, so that successive rows reuse its memory.
    packedRow_.resize(pixels.size());
    std::ranges::transform(pixels, packedRow_.begin(), toArgb);
    // Row 0 is the bottom one: with `height_` 100 it becomes 99. The extra 1 is there because `y`
    // names a row, not an edge as in `setClip`.
    xrjCall(surface_.get(), blendRow_, {x, height_ - 1 - y, packedRow_});
}

} // namespace jdraw
