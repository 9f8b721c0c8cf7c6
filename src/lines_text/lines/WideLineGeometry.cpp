#include "lines_text/lines/WideLineGeometry.h"

#include "arrays/Elements.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

namespace kz::openscenegraph {
namespace {

/// In pixels: a vertex of a polyline this near to the one before it is left out.
constexpr double leastStep = 0.1;
/// In pixels: how far the cap of a dashed line reaches into it.
constexpr double stippledCapOverlap = 1;

/// A vertex of the line in window coordinates, with its normalised depth.
struct Station {
    osg::Vec3d position;
    osg::Vec2d direction; ///< of the segment that ends here
    double distance;      ///< along the line, where the segment that ends here ends
    double onward;        ///< where the next one starts: less than `distance` where a loop closes
    unsigned vertex;
};

/// A cut across the stroke, as indices of output vertices.
struct Section {
    unsigned left, right;
    /// Only beside a join, whose tip would leave cracks if it lay in the middle of an edge.
    std::optional<unsigned> centre;
};

/// Where one segment ends and the next begins.
struct Corner {
    Section in, out;
};

osg::Vec2d rightOf(const osg::Vec2d& direction) {
    return {direction.y(), -direction.x()};
}

/// From a corner to where the right edges of its two segments meet, in half widths. Not finite, or very long,
/// where the line doubles back.
osg::Vec2d miterOf(const osg::Vec2d& before, const osg::Vec2d& after) {
    const osg::Vec2d sum = before + after;
    return rightOf(sum) * (2 / sum.length2());
}

/// Where the vertices of the lines lie in the window.
class WindowMapping {
public:
    WindowMapping(const osg::Geometry& lines, const Stroke& stroke, const StrokeView& view)
        : points_(elementsOf<osg::Vec3f>(lines.getVertexArray())),
          snap_(stroke.snapToPixelCentres),
          window_(view.window),
          toWindow_(view.modelViewProjection * osg::Matrixd::translate(1, 1, 0) *
                    osg::Matrixd::scale(osg::Vec3d(view.viewportSize / 2, 1))) {}

    std::size_t size() const { return points_.size(); }
    const osg::Matrixd& toWindow() const { return toWindow_; }

    osg::Vec3d operator()(unsigned vertex) const {
        const osg::Vec3d exact = osg::Vec3d(points_[vertex]) * toWindow_;
        const auto pixelOf = [](double v) { return std::trunc(v + 0.5); };
        return snap_ ? window_.toPixelCentre(exact, pixelOf) : exact;
    }

private:
    std::span<const osg::Vec3f> points_;
    bool snap_;
    PictureWindow window_;
    osg::Matrixd toWindow_;
};

/// The length on the screen of a step along a polyline; nothing for a step so short that its end is left out.
std::optional<double> stepLength(const osg::Vec3d& from, const osg::Vec3d& to) {
    const osg::Vec3d step = to - from;
    if (step.length2() <= leastStep * leastStep)
        return std::nullopt;
    return osg::Vec2d(step.x(), step.y()).length();
}

template <class Action>
void forEachDrawArrays(const osg::Geometry& lines, Action action) {
    for (const auto& set : lines.getPrimitiveSetList())
        if (const auto* range = dynamic_cast<const osg::DrawArrays*>(set.get()))
            action(range->getMode(), static_cast<unsigned>(range->getFirst()),
                   static_cast<unsigned>(range->getCount()));
}

bool isPolyline(GLenum mode) {
    return mode == GL_LINE_STRIP || mode == GL_LINE_LOOP;
}

/// Null for a null source. An overall value stays one.
osg::ref_ptr<osg::Array> gather(const osg::Array* source, std::span<const unsigned> indices) {
    return remakeElements(
        source, indices.size(),
        [&]<class Element>(std::span<const Element> values, std::size_t i) { return values[indices[i]]; });
}

class Stroker {
public:
    Stroker(const osg::Geometry& lines, const Stroke& stroke, const StrokeView& view,
            const LineDistances& distances)
        : lines_(lines),
          windowPosition_(lines, stroke, view),
          distances_(distances.vertices.size() >= windowPosition_.size() ? distances.vertices
                                                                         : std::span<const double>()),
          loopLengths_(distances.loopLengths),
          stroke_(stroke),
          halfWidth_(stroke.width / 2),
          hasAttributes_(lines.getColorArray() || lines.getNormalArray() || lines.getTexCoordArray(0)) {}

    osg::ref_ptr<osg::Geometry> build() {
        if (toModel_.invert(windowPosition_.toWindow())) {
            reserveFor(windowPosition_.size());
            unsigned set = 0;
            forEachDrawArrays(lines_, [&](GLenum mode, unsigned first, unsigned count) {
                loopLength_ = set < loopLengths_.size() ? std::optional(loopLengths_[set]) : std::nullopt;
                addLines(mode, first, count);
                ++set;
            });
        }
        return finish();
    }

private:
    /// Enough for a join at every vertex. Pages that stay unused cost nothing.
    void reserveFor(std::size_t numSegments) {
        constexpr std::size_t verticesPerSegment = 6, indicesPerSegment = 18;
        vertices_->reserve(verticesPerSegment * numSegments);
        path_.reserve(numSegments);
        triangles_->reserve(indicesPerSegment * numSegments);
    }

    void addLines(GLenum mode, unsigned first, unsigned count) {
        if (isPolyline(mode))
            return addPolyline(first, count, mode == GL_LINE_LOOP);
        for (unsigned i = 0; i + 1 < count; i += 2)
            addSeparateSegment(first + i);
    }

    /// Without caps, and however short: no neighbour stands in for it, and a curve may consist of such.
    void addSeparateSegment(unsigned first) {
        const osg::Vec3d from = windowPosition_(first), to = windowPosition_(first + 1);
        if (!std::isfinite(from.length2() + to.length2()))
            return;
        osg::Vec2d direction(to.x() - from.x(), to.y() - from.y());
        const double length = direction.normalize();
        const double start = distanceAt(first).value_or(0);
        const double end = distanceAt(first + 1).value_or(start + length);
        startPhase(start);
        const Section opening = addSection({from, direction, start, start, first}, start, rightOf(direction));
        buildWideLineSegmentQuad(opening,
                                 addSection({to, direction, end, end, first + 1}, end, rightOf(direction)));
    }

    void addPolyline(unsigned first, unsigned count, bool loop) {
        const unsigned steps = loop && count > 0 ? count + 1 : count;
        bool closed = loop;
        for (unsigned i = 0; i < steps; ++i) {
            const unsigned vertex = first + (i < count ? i : 0);
            const osg::Vec3d position = windowPosition_(vertex);
            if (std::isfinite(position.length2())) {
                extendPath(position, vertex, i < count ? distanceAt(vertex) : loopLength_);
            } else {
                closed = false;
                strokePath(false);
            }
        }
        strokePath(closed);
    }

    std::optional<double> distanceAt(unsigned vertex) const {
        return distances_.empty() ? std::nullopt : std::optional(distances_[vertex]);
    }

    /// `along` is the distance of the vertex, where it is known.
    void extendPath(const osg::Vec3d& position, unsigned vertex, std::optional<double> along) {
        if (path_.empty()) {
            const double start = along.value_or(0);
            return path_.push_back({position, {}, start, start, vertex});
        }
        const Station& last = path_.back();
        const std::optional<double> length = stepLength(last.position, position);
        if (!length)
            return;
        const osg::Vec3d step = position - last.position;
        osg::Vec2d direction(step.x(), step.y());
        direction.normalize();
        const double distance = along.value_or(last.onward + *length);
        // Measured along the whole line, the distance falls back only where a loop has closed.
        if (distance < last.onward)
            path_.back().onward = distance - *length;
        // A segment seen end on has no direction of its own.
        path_.push_back({position, *length > 0 ? direction : last.direction, distance, distance, vertex});
    }

    /// Leaves the path empty.
    void strokePath(bool closed) {
        if (path_.size() >= 2) {
            startPhase(path_.front().onward);
            closed ? strokeClosedPath() : strokeOpenPath();
        }
        path_.clear();
    }

    void strokeOpenPath() {
        const Station &first = path_.front(), &last = path_.back();
        const osg::Vec2d setOut = path_[1].direction;
        const Section beforeLast = addInnerCorners(addSection(first, first.onward, rightOf(setOut)));
        buildWideLineSegmentQuad(beforeLast, addSection(last, last.distance, rightOf(last.direction)));
        if (stroke_.cap == WideLineUserData::Cap::Square) {
            addCap(first, first.onward, -setOut);
            addCap(last, last.distance, last.direction);
        }
    }

    /// The corner at which the path closes is made at both ends, which differ in their distance.
    void strokeClosedPath() {
        Station &first = path_.front(), &last = path_.back();
        last.position = first.position;
        first.direction = last.direction;
        const osg::Vec2d setOut = path_[1].direction;
        addSegment(addInnerCorners(addCorner(first, first.onward, setOut).out), last, setOut);
    }

    /// Strokes all but the last segment, and gives the section at which that starts.
    Section addInnerCorners(Section start) {
        for (std::size_t i = 1; i + 1 < path_.size(); ++i)
            start = addSegment(start, path_[i], path_[i + 1].direction);
        return start;
    }

    /// With the join at its end. Gives the section at which the next segment starts.
    Section addSegment(const Section& start, const Station& end, const osg::Vec2d& onward) {
        const Corner corner = addCorner(end, end.distance, onward);
        buildWideLineSegmentQuad(start, corner.in);
        if (corner.in.centre)
            buildWideLineJoin(end, onward, corner);
        // Where a loop closes, it goes on as from its start.
        return end.onward == end.distance ? corner.out : addCorner(end, end.onward, onward).out;
    }

    /// At a turn too slight for any join to show, the two segments share one section.
    Corner addCorner(const Station& at, double distance, const osg::Vec2d& onward) {
        if ((onward - at.direction).length2() * halfWidth_ * halfWidth_ < leastStep * leastStep) {
            const Section shared = addSection(at, distance, miterOf(at.direction, onward));
            return {shared, shared};
        }
        Corner corner{addSection(at, distance, rightOf(at.direction)),
                      addSection(at, distance, rightOf(onward))};
        corner.in.centre = corner.out.centre = addVertex(at, distance, {});
        return corner;
    }

    /// Fills the wedge that opens on the outside of a turn.
    void buildWideLineJoin(const Station& at, const osg::Vec2d& onward, const Corner& corner) {
        const bool turnsLeft = rightOf(at.direction) * onward < 0;
        const unsigned from = turnsLeft ? corner.in.right : corner.in.left;
        const unsigned to = turnsLeft ? corner.out.right : corner.out.left;
        addTriangle(from, *corner.in.centre, to);
        if (stroke_.join != WideLineUserData::Join::Miter)
            return;
        const osg::Vec2d tip = miterOf(at.direction, onward) * (turnsLeft ? halfWidth_ : -halfWidth_);
        if (tip.length() <= miterLimit * stroke_.width)
            addTriangle(from, addVertex(at, at.distance, tip), to);
    }

    void addCap(const Station& end, double distance, const osg::Vec2d& outward) {
        const double overlap = stroke_.isStippled() ? stippledCapOverlap : 0;
        const Section inner = addSection(end, distance, rightOf(outward), outward * -overlap);
        buildWideLineSegmentQuad(inner, addSection(end, distance, rightOf(outward), outward * halfWidth_));
    }

    /// `right` leads to the right edge, in half widths.
    Section addSection(const Station& at, double distance, const osg::Vec2d& right,
                       const osg::Vec2d& shift = {}) {
        return {addVertex(at, distance, shift - right * halfWidth_),
                addVertex(at, distance, shift + right * halfWidth_)};
    }

    void buildWideLineSegmentQuad(const Section& start, const Section& end) {
        addFan(start, end.left);
        addFan(end, start.right);
    }

    void addFan(const Section& section, unsigned apex) {
        addTriangle(section.left, section.centre.value_or(section.right), apex);
        if (section.centre)
            addTriangle(*section.centre, section.right, apex);
    }

    void addTriangle(unsigned a, unsigned b, unsigned c) {
        for (const unsigned index : {a, b, c})
            triangles_->push_back(index);
    }

    /// Whole periods are left out of the dashes' coordinates, which a far start would make too large for
    /// floats.
    void startPhase(double distance) {
        if (stroke_.isStippled())
            skippedPeriods_ = std::floor(distance / stroke_.stippleLength);
    }

    unsigned addVertex(const Station& at, double distance, const osg::Vec2d& offset) {
        vertices_->push_back((at.position + osg::Vec3d(offset, 0)) * toModel_);
        if (hasAttributes_)
            sources_.push_back(at.vertex);
        if (stroke_.isStippled())
            stippleCoords_->push_back(static_cast<float>(distance / stroke_.stippleLength - skippedPeriods_));
        return vertices_->size() - 1;
    }

    osg::ref_ptr<osg::Geometry> finish() const {
        osg::ref_ptr geometry = new osg::Geometry;
        if (triangles_->empty())
            return geometry;
        geometry->setVertexArray(vertices_);
        geometry->addPrimitiveSet(triangles_);
        geometry->setColorArray(gather(lines_.getColorArray(), sources_));
        geometry->setNormalArray(gather(lines_.getNormalArray(), sources_));
        geometry->setTexCoordArray(0, gather(lines_.getTexCoordArray(0), sources_));
        if (stroke_.isStippled())
            geometry->setTexCoordArray(stroke_.stippleUnit, stippleCoords_);
        return geometry;
    }

    const osg::Geometry& lines_;
    const WindowMapping windowPosition_;
    const std::span<const double> distances_; ///< empty to measure along these lines
    const std::span<const double> loopLengths_;
    std::optional<double> loopLength_; ///< of the primitive set being stroked
    const Stroke& stroke_;
    const double halfWidth_;
    osg::Matrixd toModel_;
    const bool hasAttributes_;
    double skippedPeriods_ = 0;

    std::vector<Station> path_;
    osg::ref_ptr<osg::Vec3Array> vertices_ = new osg::Vec3Array;
    osg::ref_ptr<osg::FloatArray> stippleCoords_ = new osg::FloatArray;
    std::vector<unsigned> sources_; ///< for each output vertex, the line's vertex that gives its attributes
    osg::ref_ptr<osg::DrawElementsUInt> triangles_ = new osg::DrawElementsUInt(GL_TRIANGLES);
};

} // namespace

LineDistances measureWideLines(const osg::Geometry& lines, const Stroke& stroke, const StrokeView& view) {
    const WindowMapping windowPosition(lines, stroke, view);
    LineDistances result{std::vector<double>(windowPosition.size()),
                         std::vector<double>(lines.getNumPrimitiveSets())};
    std::vector<double>& distances = result.vertices;
    for (unsigned set = 0; set < lines.getNumPrimitiveSets(); ++set) {
        const auto* range = dynamic_cast<const osg::DrawArrays*>(lines.getPrimitiveSet(set));
        if (!range)
            continue;
        const GLenum mode = range->getMode();
        const auto first = static_cast<unsigned>(range->getFirst());
        const auto count = static_cast<unsigned>(range->getCount());
        if (first + count > distances.size())
            continue;
        if (!isPolyline(mode)) {
            for (unsigned i = first; i + 1 < first + count; i += 2)
                distances[i + 1] = osg::Vec2d(windowPosition(i + 1).x() - windowPosition(i).x(),
                                              windowPosition(i + 1).y() - windowPosition(i).y())
                                       .length();
            continue;
        }
        std::optional<osg::Vec3d> last;
        double along = 0;
        for (unsigned i = first; i < first + count + (mode == GL_LINE_LOOP ? 1 : 0); ++i) {
            if (i == first + count) {
                if (last)
                    result.loopLengths[set] = along + stepLength(*last, windowPosition(first)).value_or(0);
                break;
            }
            const osg::Vec3d position = windowPosition(i);
            if (!std::isfinite(position.length2())) {
                last.reset();
                continue;
            }
            if (!last) {
                along = 0;
                last = position;
            } else if (const std::optional<double> length = stepLength(*last, position)) {
                along += *length;
                last = position;
            }
            distances[i] = along;
        }
    }
    return result;
}

osg::ref_ptr<osg::Geometry> buildWideLineGeometry(const osg::Geometry& lines, const Stroke& stroke,
                                                  const StrokeView& view, const LineDistances& distances) {
    return Stroker(lines, stroke, view, distances).build();
}

} // namespace kz::openscenegraph
