#include "lines_text/markers/MarkerBatch.h"

#include "lines_text/LineWidth.h"
#include "lines_text/ScreenCoords.h"
#include "lines_text/VisitorView.h"
#include "scene/NodeRecords.h"
#include "scene/VisitorRecords.h"

#include <osg/Geometry>
#include <osgUtil/CullVisitor>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace kz::openscenegraph {
namespace {

/// In window pixels: a run ends before a face comes this near an earlier outline, whatever the rasteriser
/// makes of their edges, wide lines and samples.
constexpr double footprintMargin = 2;
constexpr double cellPixels = 4;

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
    }

    bool isBuilt() const { return geode.valid(); }
    bool isDrawable() const { return !primitives.indices.empty(); }

    osg::ref_ptr<osg::Geode> geode;
    std::vector<osg::Vec4f> colors;
    unsigned child; ///< among the screen node's children
    osg::ref_ptr<osg::StateSet> shapeState;
    osg::ref_ptr<osg::StateSet>
        colorState; ///< the first marker's colour group's, which all share but for colour
    osg::ref_ptr<const LineWidthUserData> widthRecord;
    SeparatePrimitives primitives;
    osg::BoundingSphere sphere;
    osg::BoundingBox box;
    double reach = 0; ///< in the shape's units, from the centre
};

enum PartIndex : std::size_t { Faces = 0, Edges = 1 };

/// One part of the markers of a run, in eye coordinates.
struct PartRun {
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    osg::ref_ptr<osg::Vec4Array> colors = new osg::Vec4Array;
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

        const osg::CullingSet& frustum = cull_.getProjectionCullingStack().back();
        if (frustum.getCullingMask() & osg::CullingSet::VIEW_FRUSTUM_CULLING)
            takeEyePlanes(frustum.getFrustum());

        for (unsigned i = 0; i < chunk.getNumChildren(); ++i)
            addMarker(static_cast<ScreenCoords&>(*chunk.getChild(i)), i);
        flush();
    }

private:
    void startFootprints() {
        const osg::Vec2d scale = getPixelScale(cull_) * pixelsPerPoint_;
        const float edgeWidth = getLineWidth(*parts_[Edges].shapeState);
        faceReach_ = scale * parts_[Faces].reach + osg::Vec2d(1, 1) * footprintMargin;
        edgeReach_ = scale * parts_[Edges].reach + osg::Vec2d(1, 1) * (edgeWidth / 2 + footprintMargin);
        footprints_.startRun(*cull_.getViewport());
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
        placePlanes();
        const std::array drawn{isDrawn(Faces, screen), isDrawn(Edges, screen)};

        if (orderShows_) {
            const osg::Vec3d centre = project(toEye_.getTrans(), toWindow_);
            const osg::Vec2d at(centre.x(), centre.y());
            if (drawn[Faces] && footprints_.meetsOutline(at - faceReach_, at + faceReach_)) {
                flush();
                footprints_.startRun(*cull_.getViewport());
            }
            if (drawn[Edges])
                footprints_.addOutline(at - edgeReach_, at + edgeReach_);
        }
        for (std::size_t p : {Faces, Edges})
            if (drawn[p])
                append(p, index);
    }

    /// As a cull of the screen node's children would find it.
    bool isDrawn(std::size_t p, const ScreenCoords& screen) const {
        const Part& part = parts_[p];
        if (!shown_[p] || part.child >= screen.getNumChildren() ||
            !cull_.validNodeMask(*screen.getChild(part.child)))
            return false;
        for (const osg::Plane& plane : localPlanes_)
            if (plane.intersect(part.sphere) < 0 || plane.intersect(part.box) < 0)
                return false;
        return !isBehindEye(part.box);
    }

    /// A cull that computes the near and far planes drops a drawable that lies wholly behind the eye.
    bool isBehindEye(const osg::BoundingBox& box) const {
        if (cull_.getComputeNearFarMode() == osg::CullSettings::DO_NOT_COMPUTE_NEAR_FAR || !box.valid())
            return false;
        double farthest = -std::numeric_limits<double>::infinity();
        for (unsigned i = 0; i < 8; ++i) {
            const osg::Vec3d corner = box.corner(i);
            farthest = std::max(farthest, -(toEye_(0, 2) * corner.x() + toEye_(1, 2) * corner.y() +
                                            toEye_(2, 2) * corner.z() + toEye_(3, 2)));
        }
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
        PartRun& run = runs_[p];
        if (!run.indices)
            run.indices = new osg::DrawElementsUInt(part.primitives.mode);
        const auto first = static_cast<GLuint>(run.vertices->size());
        for (const osg::Vec3f& v : part.primitives.vertices) {
            run.vertices->push_back(isAffine_ ? toEyeAffine(v) : osg::Vec3f(osg::Vec3d(v) * toEye_));
            run.box.expandBy(run.vertices->back());
        }
        const std::size_t end = run.indices->size();
        run.indices->resize(end + part.primitives.indices.size());
        std::ranges::transform(part.primitives.indices,
                               run.indices->begin() + static_cast<std::ptrdiff_t>(end),
                               [&](GLuint i) { return first + i; });
        if (!part.colors.empty())
            run.colors->insert(run.colors->end(), part.primitives.vertices.size(), part.colors[index]);
    }

    /// The same as multiplying by the matrix, without the division by w.
    osg::Vec3f toEyeAffine(const osg::Vec3f& v) const {
        const osg::Matrixd& m = toEye_;
        return {static_cast<float>(v.x() * m(0, 0) + v.y() * m(1, 0) + v.z() * m(2, 0) + m(3, 0)),
                static_cast<float>(v.x() * m(0, 1) + v.y() * m(1, 1) + v.z() * m(2, 1) + m(3, 1)),
                static_cast<float>(v.x() * m(0, 2) + v.y() * m(1, 2) + v.z() * m(2, 2) + m(3, 2))};
    }

    /// Hands the run to OpenGL, faces first, under the same state as each marker's part.
    void flush() {
        if (runs_[Faces].vertices->empty() && runs_[Edges].vertices->empty())
            return;
        const osg::ref_ptr eye = new osg::RefMatrix;
        cull_.pushModelViewMatrix(eye, osg::Transform::ABSOLUTE_RF);
        for (std::size_t p : {Faces, Edges}) {
            if (!runs_[p].vertices->empty())
                handOver(parts_[p], std::exchange(runs_[p], {}));
        }
        cull_.popModelViewMatrix();
    }

    void handOver(const Part& part, const PartRun& run) {
        const osg::ref_ptr geometry = new osg::Geometry;
        geometry->setUseDisplayList(false);
        geometry->setVertexArray(run.vertices);
        if (!run.colors->empty())
            geometry->setColorArray(run.colors, osg::Array::BIND_PER_VERTEX);
        geometry->addPrimitiveSet(run.indices);
        geometry->setInitialBound(run.box);
        geometry->setComputeBoundingBoxCallback(knownBox_);

        // Pushed here rather than set on the drawable, where each would join the state set's parents.
        std::vector<osg::StateSet*> pushed;
        for (osg::StateSet* stateSet :
             {part.colorState.get(), part.geode->getStateSet(), part.shapeState.get()})
            if (stateSet)
                pushed.push_back(stateSet);
        for (osg::StateSet* stateSet : pushed)
            cull_.pushStateSet(stateSet);
        geometry->accept(cull_);
        for (std::size_t i = 0; i < pushed.size(); ++i)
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
    osg::Vec2d faceReach_, edgeReach_;
    std::vector<osg::Plane> eyePlanes_, localPlanes_;
    std::array<PartRun, 2> runs_;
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

void MarkerFootprints::startRun(const osg::Viewport& viewport) {
    const int columns = static_cast<int>(std::ceil(viewport.width() / cellPixels));
    const int rows = static_cast<int>(std::ceil(viewport.height() / cellPixels));
    origin_.set(viewport.x(), viewport.y());
    if (columns != columns_ || rows != rows_ || ++run_ == 0) {
        columns_ = columns;
        rows_ = rows;
        cells_.assign(static_cast<std::size_t>(columns) * rows, 0);
        run_ = 1;
    }
}

MarkerFootprints::CellRange MarkerFootprints::cellsOf(const osg::Vec2d& low, const osg::Vec2d& high) const {
    const auto cell = [](double v, int count) {
        return static_cast<int>(std::clamp(std::floor(v / cellPixels), -1.0, static_cast<double>(count)));
    };
    const osg::Vec2d a = low - origin_, b = high - origin_;
    CellRange range{std::max(cell(a.x(), columns_), 0), std::max(cell(a.y(), rows_), 0),
                    std::min(cell(b.x(), columns_), columns_ - 1), std::min(cell(b.y(), rows_), rows_ - 1)};
    // Beyond the viewport a marker leaves no mark, but a NaN must not be taken for a cell.
    if (!(a.x() <= b.x() && a.y() <= b.y()))
        range.left = range.right + 1;
    return range;
}

bool MarkerFootprints::meetsOutline(const osg::Vec2d& low, const osg::Vec2d& high) const {
    const CellRange range = cellsOf(low, high);
    for (int row = range.bottom; !range.isEmpty() && row <= range.top; ++row)
        for (int column = range.left; column <= range.right; ++column)
            if (cells_[static_cast<std::size_t>(row) * columns_ + column] == run_)
                return true;
    return false;
}

void MarkerFootprints::addOutline(const osg::Vec2d& low, const osg::Vec2d& high) {
    const CellRange range = cellsOf(low, high);
    for (int row = range.bottom; !range.isEmpty() && row <= range.top; ++row)
        for (int column = range.left; column <= range.right; ++column)
            cells_[static_cast<std::size_t>(row) * columns_ + column] = run_;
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
