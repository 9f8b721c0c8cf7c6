#include "lines_text/markers/MarkerBatch.h"

#include "lines_text/LineWidth.h"
#include "lines_text/ScreenCoords.h"
#include "lines_text/VisitorView.h"
#include "scene/NodeRecords.h"
#include "scene/VisitorRecords.h"

#include <osg/Geometry>
#include <osg/Material>
#include <osgUtil/CullVisitor>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <span>

namespace kz::openscenegraph {
namespace {

/// In window pixels about a shape: what the rasteriser may add for its samples and for the ends of lines.
constexpr double footprintMargin = 1;

/// A shape as separate triangles or lines, so that one call draws it for many markers.
struct SeparatePrimitives {
    GLenum mode = GL_TRIANGLES;
    std::vector<osg::Vec3f> vertices;
    std::vector<GLuint> indices;
    bool complete = true; ///< false for a mode that markers do not use
};

/// The end of a fan's outline, which leaves out a last corner that closes it.
unsigned ringEnd(const osg::Vec3Array& vertices, const osg::PrimitiveSet& fan) {
    const unsigned count = fan.getNumIndices();
    return count > 2 && vertices[fan.index(count - 1)] == vertices[fan.index(1)] ? count - 1 : count;
}

/// Whether a fan's outline turns the same way at every corner, so that any corner of it can be the hub.
bool isConvexRing(const osg::Vec3Array& vertices, const osg::PrimitiveSet& fan) {
    const unsigned end = ringEnd(vertices, fan), corners = end - 1;
    if (corners < 3)
        return false;
    const auto corner = [&](unsigned k) { return vertices[fan.index(1 + k % corners)]; };
    bool left = false, right = false;
    for (unsigned k = 0; k < corners; ++k) {
        const osg::Vec3f a = corner(k + 1) - corner(k), b = corner(k + 2) - corner(k + 1);
        const float turn = a.x() * b.y() - a.y() * b.x();
        left = left || turn >= 0;
        right = right || turn <= 0;
    }
    return left != right;
}

/// Keeps the vertices that the indices name, in their order.
void dropUnusedVertices(SeparatePrimitives& primitives) {
    std::vector<GLuint> place(primitives.vertices.size(), std::numeric_limits<GLuint>::max());
    std::vector<osg::Vec3f> used;
    for (GLuint& index : primitives.indices) {
        if (place[index] == std::numeric_limits<GLuint>::max()) {
            place[index] = static_cast<GLuint>(used.size());
            used.push_back(primitives.vertices[index]);
        }
        index = place[index];
    }
    primitives.vertices = std::move(used);
}

SeparatePrimitives separate(const osg::Geometry& shape) {
    SeparatePrimitives out;
    const auto* vertices = dynamic_cast<const osg::Vec3Array*>(shape.getVertexArray());
    if (vertices)
        out.vertices.assign(vertices->begin(), vertices->end());
    for (unsigned s = 0; s < shape.getNumPrimitiveSets(); ++s) {
        const osg::PrimitiveSet& set = *shape.getPrimitiveSet(s);
        const unsigned count = set.getNumIndices();
        const auto add = [&](std::initializer_list<unsigned> corners) {
            for (const unsigned i : corners)
                out.indices.push_back(set.index(i % count));
        };
        switch (vertices ? set.getMode() : GL_NONE) {
        case GL_TRIANGLES:
            for (unsigned i = 0; i + 2 < count; i += 3)
                add({i, i + 1, i + 2});
            break;
        case GL_QUADS:
            for (unsigned i = 0; i + 3 < count; i += 4)
                add({i, i + 1, i + 2, i, i + 2, i + 3});
            break;
        case GL_TRIANGLE_FAN:
            if (isConvexRing(*vertices, set)) {
                // Its own corner serves as well as the centre, with two triangles fewer.
                for (unsigned i = 2; i + 1 < ringEnd(*vertices, set); ++i)
                    add({1, i, i + 1});
            } else {
                for (unsigned i = 1; i + 1 < count; ++i)
                    add({0, i, i + 1});
            }
            break;
        case GL_LINES:
            out.mode = GL_LINES;
            for (unsigned i = 0; i + 1 < count; i += 2)
                add({i, i + 1});
            break;
        case GL_LINE_LOOP:
            out.mode = GL_LINES;
            for (unsigned i = 0; count > 1 && i < count; ++i)
                add({i, i + 1});
            break;
        default: out.complete = false;
        }
    }
    dropUnusedVertices(out);
    return out;
}

/// A part as the batch draws it.
struct Part {
    Part(MarkerBatchPart part, const osg::Group& chunk, unsigned child)
        : geode(part.geode), colors(std::move(part.colors)), child(child) {
        const osg::Geometry* shape =
            geode && geode->getNumDrawables() == 1 ? geode->getDrawable(0)->asGeometry() : nullptr;
        if (!shape)
            return;
        shapeState = const_cast<osg::StateSet*>(shape->getStateSet());
        primitives = separate(*shape);
        sphere = geode->getBound();
        box = shape->getBoundingBox();
        for (const osg::Vec3f& v : primitives.vertices)
            reach = std::max<double>({reach, std::abs(v.x()), std::abs(v.y())});
        if (!colors.empty() && chunk.getNumChildren() > 0)
            if (const osg::Group* screen = chunk.getChild(0)->asGroup();
                screen && child < screen->getNumChildren())
                colorState = const_cast<osg::StateSet*>(screen->getChild(child)->getStateSet());
        if (const auto width = findUserData<LineWidthUserData>(*geode))
            widthRecord = width;
        const osg::StateSet* shared = geode->getStateSet();
        if (const auto* material = shared ? dynamic_cast<const osg::Material*>(
                                                shared->getAttribute(osg::StateAttribute::MATERIAL))
                                          : nullptr)
            color = material->getDiffuse(osg::Material::FRONT);
    }

    bool isBuilt() const { return geode.valid(); }
    bool isDrawable() const { return !primitives.indices.empty(); }
    bool isColored() const { return !colors.empty() || color; }
    /// All of the chunk's markers are, or none, or the part is not batched.
    bool isTranslucent() const {
        return (colors.empty() ? color.value_or(osg::Vec4f()) : colors.front()).a() < 1;
    }
    /// Of the part's colour groups, or of its geode.
    osg::StateSet* getColorState() const { return colorState ? colorState.get() : geode->getStateSet(); }

    osg::ref_ptr<osg::Geode> geode;
    std::vector<osg::Vec4f> colors;
    unsigned child; ///< among the screen node's children
    osg::ref_ptr<osg::StateSet> shapeState;
    osg::ref_ptr<osg::StateSet>
        colorState; ///< the first marker's colour group's, which all share but for colour
    osg::ref_ptr<const LineWidthUserData> widthRecord;
    std::optional<osg::Vec4f> color; ///< the geode's, for all markers
    SeparatePrimitives primitives;
    osg::BoundingSphere sphere;
    osg::BoundingBox box;
    double reach = 0; ///< in the shape's units, from the centre
};

enum PartIndex : std::size_t { Faces = 0, Edges = 1 };

/// The vertices of a chunk's markers in eye coordinates, with their colours when they need them.
struct ChunkArrays {
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    osg::ref_ptr<osg::Vec4Array> colors = new osg::Vec4Array;
};

/// One part of the markers of a run.
struct PartRun {
    osg::ref_ptr<osg::DrawElementsUInt> indices;
    osg::BoundingBox box;
};

/// The batch knows its drawables' boxes before OpenGL gets them, and a second pass over the vertices would
/// cost as much as the first.
class KnownBox final : public osg::Drawable::ComputeBoundingBoxCallback {
public:
    osg::BoundingBox computeBound(const osg::Drawable&) const override { return {}; }
};

/// One cull of one chunk.
class ChunkCull {
public:
    ChunkCull(std::array<Part, 2>& parts, MarkerFootprints& footprints, double pixelsPerPoint,
              osgUtil::CullVisitor& cull, const VisitorView& view)
        : parts_(parts),
          footprints_(footprints),
          pixelsPerPoint_(pixelsPerPoint),
          cull_(cull),
          view_(view),
          toWindow_(view.projection * view.window) {}

    void run(osg::Group& chunk) {
        if (!inverseModelView_.invert(view_.modelView))
            return; // no marker has a place in this view
        for (std::size_t p : {Faces, Edges})
            shown_[p] =
                parts_[p].isBuilt() && parts_[p].isDrawable() && cull_.validNodeMask(*parts_[p].geode);
        if (shown_[Edges] && parts_[Edges].widthRecord)
            rescaleLineWidth(*parts_[Edges].shapeState, *parts_[Edges].widthRecord, cull_);
        orderShows_ = shown_[Faces] && shown_[Edges];
        if (orderShows_)
            startFootprints();
        // The parts of a run can then be drawn in one go, under a state that serves both.
        merged_ = orderShows_ && parts_[Faces].isColored() && parts_[Edges].isColored();
        reserve(chunk.getNumChildren());

        const osg::CullingSet& frustum = cull_.getProjectionCullingStack().back();
        if (frustum.getCullingMask() & osg::CullingSet::VIEW_FRUSTUM_CULLING)
            takeEyePlanes(frustum.getFrustum());

        for (unsigned i = 0; i < chunk.getNumChildren(); ++i)
            addMarker(static_cast<ScreenCoords&>(*chunk.getChild(i)), i);
        endRun();
        handOverChunk();
    }

private:
    void reserve(std::size_t markers) {
        for (std::size_t p : {Faces, Edges}) {
            const SeparatePrimitives& shape = parts_[p].primitives;
            ChunkArrays& arrays = arrays_[merged_ ? Faces : p];
            if (!shown_[p])
                continue;
            arrays.vertices->reserve(arrays.vertices->capacity() + markers * shape.vertices.size());
            if (merged_ || !parts_[p].colors.empty())
                arrays.colors->reserve(arrays.colors->capacity() + markers * shape.vertices.size());
        }
    }

    void startFootprints() {
        const osg::Vec2d scale = view_.pixelScale * pixelsPerPoint_;
        const float edgeWidth = getLineWidth(*parts_[Edges].shapeState);
        const double margins = edgeWidth / 2 + 2 * footprintMargin;
        reach_ = scale * (parts_[Faces].reach + parts_[Edges].reach) + osg::Vec2d(margins, margins);
        footprints_.startRun(*cull_.getViewport(), reach_);
    }

    void takeEyePlanes(const osg::Polytope& frustum) {
        unsigned selector = 1;
        for (const osg::Plane& plane : frustum.getPlaneList()) {
            if (frustum.getCurrentMask() & selector)
                eyePlanes_.push_back(plane);
            selector <<= 1;
        }
    }

    void addMarker(ScreenCoords& screen, unsigned index) {
        if (!cull_.validNodeMask(screen) || !screen.place(view_, inverseModelView_))
            return;
        if (screen.getClipTest() && screen.isAnchorClipped(cull_, cull_))
            return;
        toEye_ = screen.getMatrix() * view_.modelView;
        isAffine_ = toEye_(0, 3) == 0 && toEye_(1, 3) == 0 && toEye_(2, 3) == 0 && toEye_(3, 3) == 1;
        planesPlaced_ = false;
        const std::array drawn{isDrawn(Faces, screen), isDrawn(Edges, screen)};

        if (orderShows_) {
            const osg::Vec3d centre = project(toEye_.getTrans(), toWindow_);
            const osg::Vec2d at(centre.x(), centre.y());
            if ((drawn[Faces] && footprints_.meetsOutline(at)) ||
                (drawn[Edges] && footprints_.isCellTaken(at))) {
                endRun();
                footprints_.startRun(*cull_.getViewport(), reach_);
            }
            if (drawn[Edges])
                footprints_.addOutline(at);
        }
        for (std::size_t p : {Faces, Edges})
            if (drawn[p])
                append(p, index);
    }

    /// As a cull of the screen node's children would find it.
    bool isDrawn(std::size_t p, const ScreenCoords& screen) {
        const Part& part = parts_[p];
        if (!shown_[p] || part.child >= screen.getNumChildren() ||
            !cull_.validNodeMask(*screen.getChild(part.child)))
            return false;
        return isInView(part) && !isBehindEye(part.box);
    }

    /// As a cull finds the part's sphere and box against the frustum in the marker's coordinates. One whose
    /// centre lies within every plane passes, so that only those about the edges need the frustum moved.
    bool isInView(const Part& part) {
        const osg::Vec3d centre = osg::Vec3d(part.sphere.center()) * toEye_;
        if (std::ranges::all_of(eyePlanes_,
                                [&](const osg::Plane& plane) { return plane.distance(centre) >= 0; }))
            return true;
        if (!std::exchange(planesPlaced_, true))
            placePlanes();
        return std::ranges::none_of(localPlanes_, [&](const osg::Plane& plane) {
            return plane.intersect(part.sphere) < 0 || plane.intersect(part.box) < 0;
        });
    }

    /// A cull that computes the near and far planes drops a drawable that lies wholly behind the eye.
    bool isBehindEye(const osg::BoundingBox& box) const {
        if (cull_.getComputeNearFarMode() == osg::CullSettings::DO_NOT_COMPUTE_NEAR_FAR || !box.valid())
            return false;
        const auto distance = [&](const osg::Vec3d& v) {
            return -(toEye_(0, 2) * v.x() + toEye_(1, 2) * v.y() + toEye_(2, 2) * v.z() + toEye_(3, 2));
        };
        // The farthest corner lies no nearer than the centre.
        if (distance(box.center()) >= 0)
            return false;
        double farthest = -std::numeric_limits<double>::infinity();
        for (unsigned i = 0; i < 8; ++i)
            farthest = std::max(farthest, distance(box.corner(i)));
        return farthest < 0;
    }

    /// The frustum in the marker's coordinates, as a cull pushing its matrix would have it.
    void placePlanes() {
        localPlanes_ = eyePlanes_;
        for (osg::Plane& plane : localPlanes_)
            plane.transformProvidingInverse(toEye_);
    }

    void append(std::size_t p, unsigned index) {
        const Part& part = parts_[p];
        ChunkArrays& arrays = arrays_[merged_ ? Faces : p];
        PartRun& run = runs_[p];
        if (!run.indices)
            run.indices = new osg::DrawElementsUInt(part.primitives.mode);
        const auto first = static_cast<GLuint>(arrays.vertices->size());
        for (const osg::Vec3f& v : part.primitives.vertices) {
            arrays.vertices->push_back(isAffine_ ? toEyeAffine(v) : osg::Vec3f(osg::Vec3d(v) * toEye_));
            run.box.expandBy(arrays.vertices->back());
        }
        const std::size_t end = run.indices->size();
        run.indices->resize(end + part.primitives.indices.size());
        std::ranges::transform(part.primitives.indices,
                               run.indices->begin() + static_cast<std::ptrdiff_t>(end),
                               [&](GLuint i) { return first + i; });
        if (!part.colors.empty() || merged_)
            arrays.colors->insert(arrays.colors->end(), part.primitives.vertices.size(),
                                  part.colors.empty() ? *part.color : part.colors[index]);
    }

    /// The same as multiplying by the matrix, without the division by w.
    osg::Vec3f toEyeAffine(const osg::Vec3f& v) const {
        const osg::Matrixd& m = toEye_;
        return {static_cast<float>(v.x() * m(0, 0) + v.y() * m(1, 0) + v.z() * m(2, 0) + m(3, 0)),
                static_cast<float>(v.x() * m(0, 1) + v.y() * m(1, 1) + v.z() * m(2, 1) + m(3, 1)),
                static_cast<float>(v.x() * m(0, 2) + v.y() * m(1, 2) + v.z() * m(2, 2) + m(3, 2))};
    }

    /// Closes the run. Its faces come before its edges, and before the next run.
    void endRun() {
        if (!merged_)
            return;
        for (PartRun& run : runs_) {
            if (run.indices)
                pending_.push_back(run.indices);
            pendingBox_.expandBy(run.box);
        }
        runs_ = {};
    }

    /// Under the same state as each marker's part.
    void handOverChunk() {
        cull_.pushModelViewMatrix(eye_, osg::Transform::ABSOLUTE_RF);
        if (merged_) {
            if (!pending_.empty())
                handOverBoth();
        } else {
            for (std::size_t p : {Faces, Edges})
                if (runs_[p].indices)
                    handOver(makeDrawable(arrays_[p], std::span(&runs_[p].indices, 1), runs_[p].box),
                             {parts_[p].getColorState(), parts_[p].shapeState.get()});
        }
        cull_.popModelViewMatrix();
    }

    /// All runs in one drawable, from one vertex array. Each shape's state holds only for its own kind of
    /// primitive, and the colours come with the vertices; the part with blending, if one has it, lends the
    /// rest, as both parts then lie in one bin that tests no depth.
    void handOverBoth() {
        const Part& faces = parts_[Faces];
        const Part& edges = parts_[Edges];
        const Part& lender = edges.isTranslucent() && !faces.isTranslucent() ? edges : faces;
        handOver(makeDrawable(arrays_[Faces], pending_, pendingBox_),
                 {lender.getColorState(), edges.shapeState.get(), faces.shapeState.get()});
    }

    /// OpenGL takes of the arrays only the vertices that each primitive set names.
    osg::ref_ptr<osg::Geometry> makeDrawable(const ChunkArrays& arrays,
                                             std::span<const osg::ref_ptr<osg::DrawElementsUInt>> primitives,
                                             const osg::BoundingBox& box) const {
        osg::ref_ptr geometry = new osg::Geometry;
        geometry->setUseDisplayList(false);
        geometry->setVertexArray(arrays.vertices);
        if (!arrays.colors->empty())
            geometry->setColorArray(arrays.colors, osg::Array::BIND_PER_VERTEX);
        for (const osg::ref_ptr<osg::DrawElementsUInt>& indices : primitives)
            geometry->addPrimitiveSet(indices);
        geometry->setInitialBound(box);
        geometry->setComputeBoundingBoxCallback(knownBox_);
        return geometry;
    }

    /// The state sets are pushed rather than set on the drawable, where each would join their parents.
    void handOver(const osg::ref_ptr<osg::Geometry>& geometry,
                  std::initializer_list<osg::StateSet*> stateSets) {
        int pushed = 0;
        for (osg::StateSet* stateSet : stateSets) {
            if (stateSet) {
                cull_.pushStateSet(stateSet);
                ++pushed;
            }
        }
        geometry->accept(cull_);
        for (; pushed > 0; --pushed)
            cull_.popStateSet();
    }

    std::array<Part, 2>& parts_;
    MarkerFootprints& footprints_;
    const double pixelsPerPoint_;
    osgUtil::CullVisitor& cull_;
    const VisitorView& view_;
    const osg::Matrixd toWindow_;
    osg::Matrixd inverseModelView_;
    osg::Matrixd toEye_; ///< of the marker being added
    bool isAffine_ = true;
    std::array<bool, 2> shown_{};
    bool orderShows_ = false;
    bool merged_ = false;
    /// One for all drawables, so that OpenGL gets it once.
    osg::ref_ptr<osg::RefMatrix> eye_ = new osg::RefMatrix;
    osg::Vec2d reach_; ///< between the centres of a face and an outline that may meet
    std::vector<osg::Plane> eyePlanes_, localPlanes_;
    bool planesPlaced_ = false; ///< for the marker being added
    std::array<ChunkArrays, 2> arrays_;
    std::array<PartRun, 2> runs_;
    std::vector<osg::ref_ptr<osg::DrawElementsUInt>> pending_; ///< of the runs that have ended
    osg::BoundingBox pendingBox_;
    osg::ref_ptr<KnownBox> knownBox_ = new KnownBox;
};

class MarkerBatch final : public osg::NodeCallback {
public:
    MarkerBatch(const osg::Group& chunk, MarkerBatchPart faces, MarkerBatchPart edges, unsigned edgeChild,
                double pixelsPerPoint, MarkerFootprints& footprints)
        : parts_{Part(std::move(faces), chunk, 0), Part(std::move(edges), chunk, edgeChild)},
          pixelsPerPoint_(pixelsPerPoint),
          footprints_(&footprints) {}

    bool isComplete() const {
        return std::ranges::all_of(parts_, [](const Part& part) { return part.primitives.complete; });
    }

    void operator()(osg::Node* node, osg::NodeVisitor* visitor) override {
        osgUtil::CullVisitor* cull = visitor->asCullVisitor();
        const std::optional<VisitorView> view = VisitorView::of(*visitor);
        if (!cull || !view || !cull->getViewport() || !findUserData<GLVersionInfo>(*visitor) ||
            !node->asGroup()) {
            traverse(node, visitor);
            return;
        }
        ChunkCull(parts_, *footprints_, pixelsPerPoint_, *cull, *view).run(*node->asGroup());
    }

private:
    std::array<Part, 2> parts_;
    double pixelsPerPoint_;
    osg::ref_ptr<MarkerFootprints> footprints_;
};

} // namespace

void MarkerFootprints::startRun(const osg::Viewport& viewport, const osg::Vec2d& reach) {
    // A ring of cells about the viewport holds the outlines that reach into it.
    const auto count = [](double length, double cell) {
        return static_cast<int>(std::ceil(length / cell)) + 2;
    };
    const int columns = count(viewport.width(), reach.x()), rows = count(viewport.height(), reach.y());
    const osg::Vec2d origin = osg::Vec2d(viewport.x(), viewport.y()) - reach;
    if (columns != columns_ || rows != rows_ || origin != origin_ || reach != reach_ || ++run_ == 0) {
        columns_ = columns;
        rows_ = rows;
        origin_ = origin;
        reach_ = reach;
        cells_.assign(static_cast<std::size_t>(std::max(columns, 0)) * std::max(rows, 0), {});
        run_ = 1;
    }
}

std::pair<int, int> MarkerFootprints::cellOf(const osg::Vec2d& centre) const {
    const auto index = [](double v, double cell, int count) {
        const double i = std::floor(v / cell);
        return i >= 0 && i < count ? static_cast<int>(i) : -1; // NaN too
    };
    const osg::Vec2d offset = centre - origin_;
    return {index(offset.x(), reach_.x(), columns_), index(offset.y(), reach_.y(), rows_)};
}

const MarkerFootprints::Cell* MarkerFootprints::find(int column, int row) const {
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_)
        return nullptr;
    return &cells_[static_cast<std::size_t>(row) * columns_ + column];
}

bool MarkerFootprints::meetsOutline(const osg::Vec2d& faceCentre) const {
    const auto [column, row] = cellOf(faceCentre);
    if (column < 0 || row < 0)
        return false;
    for (int y = row - 1; y <= row + 1; ++y) {
        for (int x = column - 1; x <= column + 1; ++x) {
            const Cell* cell = find(x, y);
            if (cell && cell->run == run_ && std::abs(cell->centre.x() - faceCentre.x()) < reach_.x() &&
                std::abs(cell->centre.y() - faceCentre.y()) < reach_.y())
                return true;
        }
    }
    return false;
}

bool MarkerFootprints::isCellTaken(const osg::Vec2d& centre) const {
    const auto [column, row] = cellOf(centre);
    const Cell* cell = find(column, row);
    return cell && cell->run == run_;
}

void MarkerFootprints::addOutline(const osg::Vec2d& centre) {
    const auto [column, row] = cellOf(centre);
    if (const Cell* cell = find(column, row))
        cells_[cell - cells_.data()] = {run_, centre};
}

osg::ref_ptr<osg::NodeCallback> createMarkerBatch(const osg::Group& chunk, MarkerBatchPart faces,
                                                  MarkerBatchPart edges, double pixelsPerPoint,
                                                  MarkerFootprints& footprints) {
    const unsigned edgeChild = faces.geode ? 1 : 0;
    osg::ref_ptr batch =
        new MarkerBatch(chunk, std::move(faces), std::move(edges), edgeChild, pixelsPerPoint, footprints);
    return batch->isComplete() ? batch : nullptr;
}

} // namespace kz::openscenegraph
