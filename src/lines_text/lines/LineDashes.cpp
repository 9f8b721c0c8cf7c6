/*
 * Turns stippled lines into plain segments, one for each visible dash, with the pattern counted in
 * window pixels along the whole line. The draw callback reads the stipple from OpenGL, cuts again
 * when the stipple, the matrices or the viewport size differ from the last cut, and draws the
 * result with stippling off. The cutter first checks that the lines can be cut, then walks their
 * segments with a running counter, collecting dash ends and the blends that made them, and last
 * applies those blends to the other attributes. A null result sends the callback back to OpenGL's
 * own stipple.
 */
#include "lines_text/lines/LineDashes.h"

#include "arrays/Elements.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

namespace kz::openscenegraph {
namespace {

constexpr int stippleBits = 16;
/// In pixels: far more than the rounding of a window coordinate, and far less than a pixel.
constexpr double tieNudge = 1.0 / 1024;
/// In pixels: where the stipple's counter, a float, no longer tells one pixel from the next.
constexpr float longestSegment = 1 << 24;

/// Where a dash ends: between two vertices of the lines.
struct Blend {
    // At t = 0 the values are those of the first vertex, at t = 1 those of the second.
    unsigned from, to;
    double t;
};

/// Bytes are rounded.
template <class Value>
Value mix(Value a, Value b, double t) {
    // The difference of two bytes is taken as an int and may be negative: halfway from 200 to 100
    // gives 150.
    const double value = a + (b - a) * t;
    return static_cast<Value>(std::is_integral_v<Value> ? std::round(value) : value);
}

template <class Element>
Element blend(const Element& a, const Element& b, double t) {
    if constexpr (std::is_arithmetic_v<Element>) {
        return mix(a, b, t);
    } else {
        Element result;
        for (int c = 0; c < Element::num_components; ++c)
            result[c] = mix(a[c], b[c], t);
        return result;
    }
}

/// Null for a null source. An overall value stays one.
osg::ref_ptr<osg::Array> blendAttribute(const osg::Array* source, std::span<const Blend> blends) {
    return remakeElements(source, blends.size(),
                          [&]<class Element>(std::span<const Element> values, std::size_t i) {
                              const auto& [from, to, t] = blends[i];
                              return blend(values[from], values[to], t);
                          });
}

// A missing array is fine, and an overall value needs no length. A per-vertex array must reach the
// last vertex, because the blends index it unchecked.
bool isBlendable(const osg::Array* array, std::size_t numVertices) {
    return !array || array->getBinding() == osg::Array::BIND_OVERALL ||
           (array->getBinding() == osg::Array::BIND_PER_VERTEX && array->getNumElements() >= numVertices);
}

/// The parameters along a window segment between which it lies within the rectangle.
std::optional<std::pair<double, double>> insideOf(const osg::Vec3d& a, const osg::Vec3d& b,
                                                  const osg::Vec2d& low, const osg::Vec2d& high) {
    // Narrows the range by one edge at a time. From x = -10 to 30 with edges at 0 and 20, the low
    // edge gives t = 10 / 40 = 0.25 as the entry and the high edge 30 / 40 = 0.75 as the exit.
    double t0 = 0, t1 = 1;
    for (const int axis : {0, 1}) {
        const double d = b[axis] - a[axis];
        for (const auto& [edge, sign] : {std::pair(low[axis], 1.0), std::pair(high[axis], -1.0)}) {
            const double distance = sign * (a[axis] - edge), rate = sign * d;
            // The segment runs parallel to this edge: it is wholly outside, or the edge sets no
            // limit.
            if (rate == 0) {
                if (distance < 0)
                    return std::nullopt;
            } else if (const double t = -distance / rate; rate > 0) {
                t0 = std::max(t0, t);
            } else {
                t1 = std::min(t1, t);
            }
        }
    }
    // Equal parameters pass, so a segment that just touches a corner still counts.
    if (t0 > t1)
        return std::nullopt;
    return std::pair(t0, t1);
}

// Serves for one cut: the counter, the dash ends and the blends build up in its members. It refers
// to the lines and the stippling without owning them, so both must outlive it.
class DashCutter {
public:
    // The window matrix adds 1 to the normalised coordinates and scales by half the viewport, so
    // -1 to 1 becomes 0 to its size. The matrix is affine when w is the same for every point.
    DashCutter(const osg::Geometry& lines, const LineStippling& stippling,
               const osg::Matrixd& modelViewProjection, const osg::Vec2d& viewportSize)
        : lines_(lines),
          points_(elementsOf<osg::Vec3f>(lines.getVertexArray())),
          stippling_(stippling),
          toWindow_(modelViewProjection * osg::Matrixd::translate(1, 1, 0) *
                    osg::Matrixd::scale(osg::Vec3d(viewportSize / 2, 1))),
          modelViewProjection_(modelViewProjection),
          affine_(modelViewProjection(0, 3) == 0 && modelViewProjection(1, 3) == 0 &&
                  modelViewProjection(2, 3) == 0) {
        // A dash beside the window may still reach into it with its width and its smoothing.
        const double margin = stippling.width + 2;
        low_.set(-margin, -margin);
        high_ = viewportSize + osg::Vec2d(margin, margin);
    }

    osg::ref_ptr<osg::Geometry> cut() {
        // Must come first: the loop below casts each set without a check, and addDash() needs the
        // inverse.
        if (!toModel_.invert(toWindow_) || !canCut())
            return nullptr;
        for (const auto& set : lines_.getPrimitiveSetList()) {
            const auto& range = static_cast<const osg::DrawArrays&>(*set);
            const auto first = static_cast<unsigned>(range.getFirst());
            const auto count = static_cast<unsigned>(range.getCount());
            if (range.getMode() == GL_LINES) {
                // An odd last vertex is dropped, as OpenGL does: 5 vertices give 2 segments.
                for (unsigned i = 0; i + 1 < count; i += 2) {
                    counter_ = 0;
                    addSegment(first + i, first + i + 1);
                }
                continue;
            }
            // Set once for a whole strip or loop, so the pattern runs on across its corners and
            // into the closing segment.
            counter_ = 0;
            for (unsigned i = 0; i + 1 < count; ++i)
                addSegment(first + i, first + i + 1);
            // Also keeps an empty range from wrapping round at count - 1.
            if (range.getMode() == GL_LINE_LOOP && count > 1)
                addSegment(first + count - 1, first);
        }
        // Null leaves the lines to OpenGL's stipple, whereas an empty geometry means that no dash
        // reaches the window.
        return tooLong_ ? nullptr : finish();
    }

private:
    bool canCut() const {
        const std::size_t n = points_.size();
        if (n == 0 || n != lines_.getVertexArray()->getNumElements())
            return false;
        for (const auto& set : lines_.getPrimitiveSetList()) {
            const auto* range = dynamic_cast<const osg::DrawArrays*>(set.get());
            const GLenum mode = range ? range->getMode() : GL_POINTS;
            if (!range || (mode != GL_LINES && mode != GL_LINE_STRIP && mode != GL_LINE_LOOP) ||
                static_cast<std::size_t>(range->getFirst()) + range->getCount() > n)
                return false;
        }
        if (!isBlendable(lines_.getColorArray(), n) || !isBlendable(lines_.getNormalArray(), n))
            return false;
        for (unsigned unit = 0; unit < lines_.getNumTexCoordArrays(); ++unit)
            if (!isBlendable(lines_.getTexCoordArray(unit), n))
                return false;
        // Behind the eye a vertex has no place in the window.
        return std::ranges::all_of(points_, [&](const osg::Vec3f& p) {
            return (osg::Vec4d(osg::Vec3d(p), 1) * modelViewProjection_).w() > 0;
        });
    }

    // Bit 0 comes first, and each bit lasts for factor pixels. With pattern 0x00FF and factor 2,
    // pixel 15 reads bit 7 and is on, pixel 16 reads bit 8 and is off, and the pattern repeats
    // after 32 pixels. The factor must be at least 1.
    bool isOn(int pixel) const { return stippling_.pattern >> (pixel / stippling_.factor % stippleBits) & 1; }

    /// As the rasteriser does it: in whole pixels from the segment's start, the counter carried on in
    /// floats.
    void addSegment(unsigned from, unsigned to) {
        // Multiplying a point by the matrix also divides by w, which canCut() has found to be
        // positive.
        const osg::Vec3d a = osg::Vec3d(points_[from]) * toWindow_, b = osg::Vec3d(points_[to]) * toWindow_;
        const auto dx = static_cast<float>(b.x() - a.x()), dy = static_cast<float>(b.y() - a.y());
        // A step of 3 by 4 pixels counts 5 when smoothed and 4 otherwise.
        const float length =
            stippling_.smooth ? std::sqrt(dx * dx + dy * dy) : std::max(std::abs(dx), std::abs(dy));
        // Added to the counter, such a length would spoil every later segment of the strip.
        if (!std::isfinite(length)) {
            counter_ = 0;
            return;
        }
        if (counter_ + length > longestSegment) {
            tooLong_ = true;
            return;
        }
        // The segment starts at a whole pixel while the counter keeps its fraction: after two
        // lengths of 10.4 the third segment starts at 20, not 21.
        const int start = static_cast<int>(counter_);
        // Advanced before the window test, so that a segment out of sight still moves the pattern
        // on for those after it.
        counter_ += length;
        const auto inside = insideOf(a, b, low_, high_);
        if (!inside)
            return;
        // A length of 10.4 covers 11 pixels, the last in part. A zero length covers none, so the
        // loop below makes no dash and nothing is divided by it.
        const int pixels = static_cast<int>(std::ceil(length));
        // A dash that ends on the edge between two pixels takes the one beyond, whatever the rounding.
        const float nudge = static_cast<float>(tieNudge / std::hypot(dx, dy));
        // Limits the walk to pixels near the window, so that a very long line costs no more than
        // its visible part.
        int lo = std::max(0, static_cast<int>(std::floor(inside->first * length)));
        int hi = std::min(pixels, static_cast<int>(std::ceil(inside->second * length)) + 1);
        // Widens the range to whole dashes. If a dash covers pixels 90 to 109 and the range begins
        // at 100, it still starts at 90, so its ends do not depend on where the window cuts it.
        while (lo > 0 && isOn(start + lo - 1))
            --lo;
        while (hi < pixels && isOn(start + hi))
            ++hi;
        for (int i = lo; i < hi;) {
            if (!isOn(start + i)) {
                ++i;
                continue;
            }
            // With pattern 0x00FF, factor 1 and 20 pixels from a fresh counter, the dashes are
            // pixels 0 to 7 and 16 to 19, so t runs from 0 to 0.4 and from 0.8 to 1, before the
            // nudge.
            const int dashStart = i;
            while (i < hi && isOn(start + i))
                ++i;
            // The nudge moves both ends alike and so keeps the dash's length. The segment's own
            // ends stay exactly 0 and 1, where dashes meet at a corner.
            addDash(a, b, from, to, dashStart > 0 ? static_cast<float>(dashStart) / length + nudge : 0.0f,
                    i < pixels ? std::min(static_cast<float>(i) / length + nudge, 1.0f) : 1.0f);
        }
    }

    /// Where the matrices keep straight lines evenly divided, the ends are found in the lines' own
    /// coordinates as the rasteriser finds them in the window, and so round as its own would.
    void addDash(const osg::Vec3d& a, const osg::Vec3d& b, unsigned from, unsigned to, float t0, float t1) {
        for (const float t : {t0, t1}) {
            const osg::Vec3f& p = points_[from];
            // Under perspective, halfway in the window is not halfway in the model, so the point
            // is found in the window, depth included, and taken back through the inverse.
            vertices_->push_back(affine_ ? p + (points_[to] - p) * t
                                         : osg::Vec3f((a + (b - a) * t) * toModel_));
            // One blend for each vertex, in the same order, so that finish() gives each dash end
            // its own colour, normal and texture coordinates.
            blends_.push_back({from, to, t});
        }
    }

    osg::ref_ptr<osg::Geometry> finish() const {
        osg::ref_ptr geometry = new osg::Geometry;
        geometry->setUseDisplayList(false);
        // Returned without a primitive set, so it draws nothing, yet is not null and does not
        // bring back OpenGL's stipple.
        if (vertices_->empty())
            return geometry;
        geometry->setVertexArray(vertices_);
        geometry->addPrimitiveSet(new osg::DrawArrays(GL_LINES, 0, static_cast<GLsizei>(vertices_->size())));
        geometry->setColorArray(blendAttribute(lines_.getColorArray(), blends_));
        geometry->setNormalArray(blendAttribute(lines_.getNormalArray(), blends_));
        for (unsigned unit = 0; unit < lines_.getNumTexCoordArrays(); ++unit)
            geometry->setTexCoordArray(unit, blendAttribute(lines_.getTexCoordArray(unit), blends_));
        return geometry;
    }

    const osg::Geometry& lines_;
    const std::span<const osg::Vec3f> points_;
    const LineStippling& stippling_;
    const osg::Matrixd toWindow_;
    const osg::Matrixd modelViewProjection_;
    const bool affine_;
    // Filled by cut() before the first dash is made.
    osg::Matrixd toModel_;
    osg::Vec2d low_, high_;
    // Pixels counted since the strip, loop or separate segment began.
    float counter_ = 0;
    bool tooLong_ = false;

    osg::ref_ptr<osg::Vec3Array> vertices_ = new osg::Vec3Array;
    std::vector<Blend> blends_;
};

} // namespace

osg::ref_ptr<osg::Geometry> cutLineDashes(const osg::Geometry& lines, const LineStippling& stippling,
                                          const osg::Matrixd& modelViewProjection,
                                          const osg::Vec2d& viewportSize) {
    return DashCutter(lines, stippling, modelViewProjection, viewportSize).cut();
}

void LineDashesDrawCallback::drawImplementation(osg::RenderInfo& renderInfo,
                                                const osg::Drawable* drawable) const {
    const osg::State& state = *renderInfo.getState();
    // A pattern left at 0 stands for lines that are not to be cut, because stippling is off or a
    // program is in use.
    GLint factor = 1, pattern = 0;
    // A program may move the vertices, as the pixel-snapping one does: the dashes are then left to OpenGL.
    if (!state.getLastAppliedProgramObject() && glIsEnabled(GL_LINE_STIPPLE)) {
        glGetIntegerv(GL_LINE_STIPPLE_REPEAT, &factor);
        glGetIntegerv(GL_LINE_STIPPLE_PATTERN, &pattern);
    }
    constexpr GLint solid = 0xFFFF;
    // A solid pattern has no gaps to cut, and the cutter divides by the factor.
    if (pattern == 0 || pattern == solid || factor < 1)
        return clipping_->drawImplementation(renderInfo, drawable);

    GLfloat width = 1;
    glGetFloatv(GL_LINE_WIDTH, &width);
    const osg::Viewport& viewport = *state.getCurrentViewport();
    // Holds what the cut takes from the OpenGL state and the view. The comparison is exact, so the
    // slightest camera movement cuts the dashes again.
    Key key{{factor, static_cast<GLushort>(pattern), glIsEnabled(GL_LINE_SMOOTH) == GL_TRUE, width},
            state.getModelViewMatrix() * state.getProjectionMatrix(),
            {viewport.width(), viewport.height()}};
    if (key != key_) {
        // Made while the old one lives: the drawing state knows arrays by their addresses.
        dashes_ =
            cutLineDashes(*drawable->asGeometry(), key.stippling, key.modelViewProjection, key.viewportSize);
        // Stored even when the cut gave null, so a line that cannot be cut is not tried again in
        // each frame of an unchanged view.
        key_ = std::move(key);
    }
    if (!dashes_)
        return clipping_->drawImplementation(renderInfo, drawable);
    // The gaps are already in the geometry, and the stipple would break the dashes a second time.
    // It is on whenever this point is reached, so switching it back on restores what osg::State
    // believes is set.
    glDisable(GL_LINE_STIPPLE);
    dashes_->drawImplementation(renderInfo);
    glEnable(GL_LINE_STIPPLE);
}

} // namespace kz::openscenegraph
