#include "lines_text/lines/WideLineGeometry.h"

#include "arrays/Elements.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

namespace kz::openscenegraph {
namespace {

/// In pixels: a vertex this near to the one before it is left out.
constexpr double leastStep = 0.1;
/// In pixels: a mitre that adds less than this to its bevel is below the rasteriser's precision.
constexpr double leastMiter = 1.0 / 512;
/// In pixels: how far the cap of a dashed line reaches into it.
constexpr double stippledCapOverlap = 1;

/// A vertex of the line in window coordinates, with its normalised depth.
struct Station {
    osg::Vec3d position;
    unsigned vertex;
    double distance; ///< along the line
};

/// A cut across the stroke, as indices of output vertices. Pieces meet at the centre as well as at the sides:
/// a join whose corner lay in the middle of a rectangle's edge would leave cracks.
struct Section {
    unsigned left, centre, right;
};

struct Segment {
    osg::Vec2d direction;
    Section start, end;
};

osg::Vec2d rightOf(const osg::Vec2d& direction) {
    return {direction.y(), -direction.x()};
}

/// Null for a null source. An overall value stays one.
osg::ref_ptr<osg::Array> gather(const osg::Array* source, std::span<const unsigned> indices) {
    return transformElements(source, [&]<class Element>(std::span<const Element> values) {
        osg::ref_ptr result = new StockArrayOf<Element>(source->getBinding());
        result->setNormalize(source->getNormalize());
        if (source->getBinding() == osg::Array::BIND_OVERALL) {
            result->assign(values.begin(), values.end());
        } else {
            result->reserve(indices.size());
            for (const unsigned index : indices)
                result->push_back(values[index]);
        }
        return result;
    });
}

class Stroker {
public:
    Stroker(const osg::Geometry& lines, const Stroke& stroke, const StrokeView& view)
        : lines_(lines),
          points_(elementsOf<osg::Vec3f>(lines.getVertexArray())),
          stroke_(stroke),
          window_(view.window),
          halfWidth_(stroke.width / 2),
          toWindow_(view.modelViewProjection * osg::Matrixd::translate(1, 1, 0) *
                    osg::Matrixd::scale(osg::Vec3d(view.viewportSize / 2, 1))),
          hasAttributes_(lines.getColorArray() || lines.getNormalArray() || lines.getTexCoordArray(0)) {}

    osg::ref_ptr<osg::Geometry> build() {
        if (toModel_.invert(toWindow_)) {
            reserveFor(points_.size());
            for (const auto& set : lines_.getPrimitiveSetList())
                if (const auto* range = dynamic_cast<const osg::DrawArrays*>(set.get()))
                    addLines(range->getMode(), range->getFirst(), range->getCount());
        }
        return finish();
    }

private:
    void reserveFor(std::size_t numSegments) {
        constexpr std::size_t verticesPerSegment = 7, indicesPerSegment = 18;
        vertices_->reserve(verticesPerSegment * numSegments);
        triangles_->reserve(indicesPerSegment * numSegments);
    }

    void addLines(GLenum mode, unsigned first, unsigned count) {
        if (mode == GL_LINE_STRIP || mode == GL_LINE_LOOP)
            return addPolyline(first, count, mode == GL_LINE_LOOP);
        for (unsigned i = 0; i + 1 < count; i += 2)
            addPolyline(first + i, 2, false);
    }

    void addPolyline(unsigned first, unsigned count, bool loop) {
        const unsigned steps = loop && count > 0 ? count + 1 : count;
        bool closed = loop;
        for (unsigned i = 0; i < steps; ++i) {
            const unsigned vertex = first + (i < count ? i : 0);
            const osg::Vec3d position = windowPosition(vertex);
            if (std::isfinite(position.length2())) {
                extendPath(position, vertex);
            } else {
                closed = false;
                strokePath(false);
            }
        }
        strokePath(closed);
    }

    osg::Vec3d windowPosition(unsigned vertex) const {
        const osg::Vec3d exact = osg::Vec3d(points_[vertex]) * toWindow_;
        const auto pixelOf = [](double v) { return std::trunc(v + 0.5); };
        return stroke_.snapToPixelCentres ? window_.toPixelCentre(exact, pixelOf) : exact;
    }

    void extendPath(const osg::Vec3d& position, unsigned vertex) {
        if (path_.empty())
            return path_.push_back({position, vertex, 0});
        const osg::Vec3d step = position - path_.back().position;
        if (step.length2() > leastStep * leastStep)
            path_.push_back(
                {position, vertex, path_.back().distance + osg::Vec2d(step.x(), step.y()).length()});
    }

    /// Leaves the path empty.
    void strokePath(bool closed) {
        if (path_.size() >= 2) {
            if (closed)
                path_.back().position = path_.front().position;
            const Segment first = addSegment(path_[0], path_[1], {});
            Segment last = first;
            for (std::size_t i = 1; i + 1 < path_.size(); ++i) {
                const Segment next = addSegment(path_[i], path_[i + 1], last.direction);
                addJoin(path_[i], last, next);
                last = next;
            }
            if (closed) {
                addJoin(path_.back(), last, {first.direction, addSection(path_.back(), first.direction)});
            } else if (stroke_.cap == WideLineUserData::Cap::Square) {
                addCap(path_.front(), -first.direction);
                addCap(path_.back(), last.direction);
            }
        }
        path_.clear();
    }

    /// A segment seen end on has no direction of its own, and keeps the one before it.
    Segment addSegment(const Station& from, const Station& to, const osg::Vec2d& formerDirection) {
        osg::Vec2d direction(to.position.x() - from.position.x(), to.position.y() - from.position.y());
        if (direction.normalize() == 0)
            direction = formerDirection;
        const Segment segment{direction, addSection(from, direction), addSection(to, direction)};
        addRectangle(segment.start, segment.end);
        return segment;
    }

    void addCap(const Station& end, const osg::Vec2d& outward) {
        const double overlap = stroke_.isStippled() ? stippledCapOverlap : 0;
        const Section inner = addSection(end, outward, outward * -overlap);
        addRectangle(inner, addSection(end, outward, outward * halfWidth_));
    }

    /// Fills the wedge that opens on the outside of a turn.
    void addJoin(const Station& at, const Segment& before, const Segment& after) {
        const bool turnsLeft = rightOf(before.direction) * after.direction < 0;
        const unsigned from = turnsLeft ? before.end.right : before.end.left;
        const unsigned to = turnsLeft ? after.start.right : after.start.left;
        addTriangle(from, before.end.centre, to);

        // The mitre's tip lies at halfWidth / cosine from the vertex, and the bevel at halfWidth * cosine.
        const double cosine = std::sqrt(std::max(0.0, (1 + before.direction * after.direction) / 2));
        if (stroke_.join != WideLineUserData::Join::Miter ||
            halfWidth_ > miterLimit * stroke_.width * cosine ||
            halfWidth_ * (1 / cosine - cosine) < leastMiter)
            return;
        const osg::Vec2d tip =
            rightOf(before.direction + after.direction) * halfWidth_ / (2 * cosine * cosine);
        addTriangle(from, addVertex(at, turnsLeft ? tip : -tip), to);
    }

    Section addSection(const Station& at, const osg::Vec2d& direction, const osg::Vec2d& shift = {}) {
        const osg::Vec2d side = rightOf(direction) * halfWidth_;
        return {addVertex(at, shift - side), addVertex(at, shift), addVertex(at, shift + side)};
    }

    void addRectangle(const Section& a, const Section& b) {
        addTriangle(a.left, a.centre, b.left);
        addTriangle(a.centre, b.centre, b.left);
        addTriangle(a.centre, a.right, b.centre);
        addTriangle(a.right, b.right, b.centre);
    }

    void addTriangle(unsigned a, unsigned b, unsigned c) {
        for (const unsigned index : {a, b, c})
            triangles_->push_back(index);
    }

    unsigned addVertex(const Station& at, const osg::Vec2d& offset) {
        vertices_->push_back((at.position + osg::Vec3d(offset, 0)) * toModel_);
        if (hasAttributes_)
            sources_.push_back(at.vertex);
        if (stroke_.isStippled())
            stippleCoords_->push_back(at.distance / stroke_.stippleLength);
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
    const std::span<const osg::Vec3f> points_;
    const Stroke& stroke_;
    const PictureWindow window_;
    const double halfWidth_;
    const osg::Matrixd toWindow_;
    osg::Matrixd toModel_;
    const bool hasAttributes_;

    std::vector<Station> path_;
    osg::ref_ptr<osg::Vec3Array> vertices_ = new osg::Vec3Array;
    osg::ref_ptr<osg::FloatArray> stippleCoords_ = new osg::FloatArray;
    std::vector<unsigned> sources_; ///< for each output vertex, the line's vertex that gives its attributes
    osg::ref_ptr<osg::DrawElementsUInt> triangles_ = new osg::DrawElementsUInt(GL_TRIANGLES);
};

} // namespace

osg::ref_ptr<osg::Geometry> buildWideLineGeometry(const osg::Geometry& lines, const Stroke& stroke,
                                                  const StrokeView& view) {
    return Stroker(lines, stroke, view).build();
}

} // namespace kz::openscenegraph
