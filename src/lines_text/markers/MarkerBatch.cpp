#include "lines_text/markers/MarkerBatch.h"

#include "lines_text/LineWidth.h"
#include "lines_text/ScreenCoords.h"
#include "lines_text/VisitorView.h"
#include "scene/VisitorRecords.h"

#include <osg/Viewport>
#include <osgUtil/CullVisitor>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace kz::openscenegraph {
namespace {

/// In window pixels about a shape: what the rasteriser may add for its samples and for the ends of lines.
constexpr double footprintMargin = 1;

/// The centres of the outlines of the current run of markers, in window pixels, so that a run can end before
/// a face would cover one of them. It holds a cell for each outline, not for each part of the viewport.
/// A thread culls chunk after chunk with one of these, which so stays at hand.
class MarkerFootprints {
    struct Cell {
        int column = 0, row = 0;
    };

public:
    /// A centre, and its cell unless it lies beyond the viewport and the reach about it, where no mark falls
    /// within the viewport.
    struct Place {
        osg::Vec2d centre;
        Cell cell;
        bool hasCell = false;
    };

    /// Starts a run of a chunk of that many markers. A face meets an outline when their centres are nearer
    /// than `reach` along both axes; the cells are that large.
    void start(const osg::Viewport& viewport, const osg::Vec2d& reach, std::size_t markers) {
        // A ring of cells about the viewport holds the outlines that reach into it.
        const auto count = [](double length, double cell) { return std::ceil(length / cell) + 2; };
        columns_ = count(viewport.width(), reach.x());
        rows_ = count(viewport.height(), reach.y());
        origin_ = osg::Vec2d(viewport.x(), viewport.y()) - reach;
        reach_ = reach;
        // The slots added are free, as are those of earlier runs.
        slots_.resize(std::max(slots_.size(), std::bit_ceil(std::max<std::size_t>(2 * markers, 2))));
        startRun();
    }

    /// Forgets the outlines of the last run.
    void startRun() {
        // Runs are counted on, so that a new one clears nothing.
        if (++run_ == 0) {
            std::ranges::fill(slots_, Slot{});
            run_ = 1;
        }
    }

    Place placeOf(const osg::Vec2d& centre) const {
        const osg::Vec2d cell = componentDivide(centre - origin_, reach_);
        if (!(cell.x() >= 0 && cell.x() < columns_ && cell.y() >= 0 && cell.y() < rows_)) // NaN too
            return {centre};
        return {centre, {static_cast<int>(cell.x()), static_cast<int>(cell.y())}, true};
    }

    bool meetsOutline(const Place& face) const {
        if (!face.hasCell)
            return false;
        for (int row = face.cell.row - 1; row <= face.cell.row + 1; ++row) {
            for (int column = face.cell.column - 1; column <= face.cell.column + 1; ++column) {
                const Slot& slot = slots_[probe({column, row})];
                if (slot.run == run_ && std::abs(slot.centre.x() - face.centre.x()) < reach_.x() &&
                    std::abs(slot.centre.y() - face.centre.y()) < reach_.y())
                    return true;
            }
        }
        return false;
    }

    /// Whether an outline there would share a cell with another one of the run, which it cannot join.
    bool isCellTaken(const Place& outline) const {
        return outline.hasCell && slots_[probe(outline.cell)].run == run_;
    }

    void addOutline(const Place& outline) {
        if (outline.hasCell)
            slots_[probe(outline.cell)] = {run_, outline.cell, outline.centre};
    }

private:
    /// One outline at most to a cell: two of a run lie at least the reach apart, since a face lies about
    /// each.
    struct Slot {
        std::uint32_t run = 0;
        Cell cell;
        osg::Vec2d centre;
    };

    /// The cell's slot in this run, or the free one where it would go. A run holds at most one outline for
    /// each marker, which fill half the slots at most.
    std::size_t probe(const Cell& cell) const {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = (static_cast<std::size_t>(cell.column) * 73856093U ^
                         static_cast<std::size_t>(cell.row) * 19349663U) &
                        mask;
        while (slots_[i].run == run_ &&
               (slots_[i].cell.column != cell.column || slots_[i].cell.row != cell.row))
            i = (i + 1) & mask;
        return i;
    }

    osg::Vec2d origin_, reach_;
    double columns_ = 0, rows_ = 0;
    std::vector<Slot> slots_;
    std::uint32_t run_ = 0;
};

/// A part as the batch draws it.
struct Part : MarkerBatchPart {
    Part(MarkerBatchPart part, unsigned child) : MarkerBatchPart(std::move(part)), child(child) {
        if (!geode)
            return;
        box = shape.geometry->getBoundingBox();
        for (const osg::Vec3f& v : shape.separate.vertices)
            reach = std::max<double>({reach, std::abs(v.x()), std::abs(v.y())});
    }

    bool isDrawable() const { return geode && !colors.empty() && !shape.separate.indices.empty(); }
    const osg::Vec4f& colorOf(unsigned index) const {
        return colors.size() == 1 ? colors.front() : colors[index];
    }
    /// All of the chunk's markers are, or none, or the part is not batched.
    bool isTranslucent() const { return colors.front().a() < 1; }
    osg::StateSet* getShapeState() const { return shape.geometry->getStateSet(); }

    unsigned child; ///< among the screen node's children
    osg::BoundingBox box;
    double reach = 0; ///< in the shape's units, from the centre
};

enum PartIndex : std::size_t { Faces = 0, Edges = 1 };

/// The vertices of a chunk's markers in eye coordinates, with their colours when they need them.
struct ChunkArrays {
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    osg::ref_ptr<osg::Vec4Array> colors = new osg::Vec4Array;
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
            shown_[p] = parts_[p].isDrawable() && cull_.validNodeMask(*parts_[p].geode);
        if (!shown_[Faces] && !shown_[Edges])
            return;
        if (shown_[Edges])
            rescaleLineWidth(*parts_[Edges].getShapeState(), *parts_[Edges].width, cull_);
        const unsigned count = chunk.getNumChildren();
        ordered_ = shown_[Faces] && shown_[Edges];
        if (ordered_)
            startFootprints(count);
        colorPerVertex_ = ordered_ || parts_[shown_[Faces] ? Faces : Edges].colors.size() > 1;
        takeFrustum();

        reserve(count);
        for (unsigned i = 0; i < count; ++i) {
            // The nodes lie apart in memory, and most of the walk went in waiting for them.
            if (i + 8 < count)
                static_cast<const ScreenCoords*>(chunk.getChild(i + 8))->prefetch();
            if (i + 4 < count)
                static_cast<const ScreenCoords*>(chunk.getChild(i + 4))->prefetchChildren();
            if (!addMarker(static_cast<ScreenCoords&>(*chunk.getChild(i)), i))
                reserve(count - i - 1);
        }
        handOver();
    }

private:
    /// Where the arrays and the runs end.
    struct Mark {
        std::size_t vertices, colors;
        std::array<std::size_t, 2> indices;
    };

    /// Only where the view culls by its frustum alone can a shape that lies wholly inside it be taken as
    /// drawn without a cull of its own. Nothing in the library makes occluders.
    void takeFrustum() {
        osg::CullingSet& view = cull_.getProjectionCullingStack().back();
        const osg::CullingSet::Mask mask = view.getCullingMask();
        if ((mask & osg::CullingSet::VIEW_FRUSTUM_CULLING) &&
            !(mask & osg::CullingSet::SMALL_FEATURE_CULLING))
            frustum_ = view.getFrustum();
    }

    void reserve(std::size_t markers) {
        for (std::size_t p : {Faces, Edges}) {
            if (!shown_[p])
                continue;
            const std::size_t vertices = markers * parts_[p].shape.separate.vertices.size();
            arrays_.vertices->reserve(arrays_.vertices->size() + vertices);
            if (colorPerVertex_)
                arrays_.colors->reserve(arrays_.colors->size() + vertices);
        }
    }

    void startFootprints(unsigned markers) {
        const osg::Vec2d scale = view_.pixelScale * pixelsPerPoint_;
        const float edgeWidth = getLineWidth(*parts_[Edges].getShapeState());
        const double margins = edgeWidth / 2 + 2 * footprintMargin;
        const osg::Vec2d reach =
            scale * (parts_[Faces].reach + parts_[Edges].reach) + osg::Vec2d(margins, margins);
        footprints_.start(*cull_.getViewport(), reach, markers);
    }

    /// False when the marker was left to the cull visitor.
    bool addMarker(ScreenCoords& screen, unsigned index) {
        if (!cull_.validNodeMask(screen) || !screen.place(view_, inverseModelView_))
            return true;
        if (screen.getClipTest() && screen.isAnchorClipped(cull_, cull_))
            return true;
        toEye_ = screen.getMatrix() * view_.modelView;
        isAffine_ = toEye_(0, 3) == 0 && toEye_(1, 3) == 0 && toEye_(2, 3) == 0 && toEye_(3, 3) == 1;
        const std::array drawn{isDrawn(Faces, screen), isDrawn(Edges, screen)};
        if (!drawn[Faces] && !drawn[Edges])
            return true;

        MarkerFootprints::Place at;
        if (ordered_) {
            const osg::Vec3d centre = project(toEye_.getTrans(), toWindow_);
            at = footprints_.placeOf({centre.x(), centre.y()});
            if ((drawn[Faces] && footprints_.meetsOutline(at)) ||
                (drawn[Edges] && footprints_.isCellTaken(at))) {
                endRun();
                footprints_.startRun();
            }
        }
        const Mark mark = markEnds();
        std::array<osg::BoundingBox, 2> boxes;
        osg::BoundingBox box;
        for (std::size_t p : {Faces, Edges}) {
            if (drawn[p]) {
                boxes[p] = append(p, index);
                box.expandBy(boxes[p]);
            }
        }
        if (!isWhollyInView(box) || !takeDepths(drawn)) {
            cutBack(mark);
            handOver();
            screen.accept(cull_);
            if (ordered_)
                footprints_.startRun();
            return false;
        }
        for (std::size_t p : {Faces, Edges})
            runBoxes_[p].expandBy(boxes[p]);
        if (ordered_ && drawn[Edges])
            footprints_.addOutline(at);
        return true;
    }

    /// As a cull of the screen node's children would find it.
    bool isDrawn(std::size_t p, const ScreenCoords& screen) const {
        const Part& part = parts_[p];
        return shown_[p] && part.child < screen.getNumChildren() &&
               cull_.validNodeMask(*screen.getChild(part.child));
    }

    /// Where a cull of the marker's own nodes would find that no plane of the frustum cuts its shapes, and so
    /// take their depths from their boxes. A box in the marker's coordinates and its image in the eye's meet
    /// the same planes, since the marker's matrix only scales and moves.
    bool isWhollyInView(const osg::BoundingBox& box) {
        return frustum_ && box.valid() && frustum_->containsAllOf(box);
    }

    /// As a cull does for each drawable that it keeps: it also drops one that lies wholly behind the eye.
    bool takeDepths(const std::array<bool, 2>& drawn) {
        if (cull_.getComputeNearFarMode() == osg::CullSettings::DO_NOT_COMPUTE_NEAR_FAR)
            return true;
        return std::ranges::all_of(std::array{Faces, Edges}, [&](std::size_t p) {
            return !drawn[p] || cull_.updateCalculatedNearFar(toEye_, parts_[p].box);
        });
    }

    Mark markEnds() const {
        const auto size = [&](std::size_t p) { return runs_[p] ? runs_[p]->size() : 0; };
        return {arrays_.vertices->size(), arrays_.colors->size(), {size(Faces), size(Edges)}};
    }

    void cutBack(const Mark& mark) {
        arrays_.vertices->resize(mark.vertices);
        arrays_.colors->resize(mark.colors);
        for (std::size_t p : {Faces, Edges})
            if (runs_[p])
                runs_[p]->resize(mark.indices[p]);
    }

    /// The box of the vertices that it adds.
    osg::BoundingBox append(std::size_t p, unsigned index) {
        const Part& part = parts_[p];
        const SeparatePrimitives& shape = part.shape.separate;
        osg::ref_ptr<osg::DrawElementsUInt>& run = runs_[p];
        if (!run)
            run = new osg::DrawElementsUInt(shape.mode);
        osg::BoundingBox box;
        const auto first = static_cast<GLuint>(arrays_.vertices->size());
        for (const osg::Vec3f& v : shape.vertices) {
            arrays_.vertices->push_back(isAffine_ ? toEyeAffine(v) : osg::Vec3f(osg::Vec3d(v) * toEye_));
            box.expandBy(arrays_.vertices->back());
        }
        for (GLuint i : shape.indices)
            run->push_back(first + i);
        if (colorPerVertex_) {
            const osg::Vec4f& color = part.colorOf(index);
            for (std::size_t i = 0; i < shape.vertices.size(); ++i)
                arrays_.colors->push_back(color);
        }
        return box;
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
        for (std::size_t p : {Faces, Edges}) {
            if (runs_[p] && !runs_[p]->empty())
                pending_.push_back(runs_[p]);
            runs_[p] = nullptr;
            pendingBox_.expandBy(runBoxes_[p]);
            runBoxes_[p].init();
        }
    }

    /// The runs so far, in one drawable, under the same state as each marker's part. The cull has taken the
    /// markers' depths one by one, so the drawable goes into the render graph as it is, and what it holds
    /// stays as it was handed over: the next runs get arrays of their own.
    void handOver() {
        endRun();
        if (pending_.empty())
            return;
        const osg::ref_ptr<osg::Geometry> geometry = makeDrawable();
        int pushed = 0;
        for (osg::StateSet* stateSet : getStateSets()) {
            if (stateSet) {
                cull_.pushStateSet(stateSet);
                ++pushed;
            }
        }
        // The eye matrix is the identity, under which depth is the distance along -z.
        cull_.addDrawableAndDepth(geometry.get(), eye_.get(), -pendingBox_.center().z());
        for (; pushed > 0; --pushed)
            cull_.popStateSet();
        arrays_ = {};
        pending_.clear();
        pendingBox_.init();
    }

    /// The state sets are pushed rather than set on the drawable, where each would join their parents. When
    /// both parts are drawn, each shape's state holds only for its own kind of primitive, and the colours
    /// come with the vertices; the part with blending, if one has it, lends the rest, as both parts then lie
    /// in one bin that tests no depth.
    std::array<osg::StateSet*, 3> getStateSets() const {
        const Part& faces = parts_[Faces];
        const Part& edges = parts_[Edges];
        if (!ordered_) {
            const Part& part = shown_[Faces] ? faces : edges;
            return {part.colorState.get(), part.getShapeState(), nullptr};
        }
        const Part& lender = edges.isTranslucent() && !faces.isTranslucent() ? edges : faces;
        return {lender.colorState.get(), edges.getShapeState(), faces.getShapeState()};
    }

    /// OpenGL takes of the arrays only the vertices that each primitive set names.
    osg::ref_ptr<osg::Geometry> makeDrawable() const {
        osg::ref_ptr geometry = new osg::Geometry;
        geometry->setUseDisplayList(false);
        geometry->setVertexArray(arrays_.vertices);
        if (colorPerVertex_)
            geometry->setColorArray(arrays_.colors, osg::Array::BIND_PER_VERTEX);
        // The runs share one buffer of indices, which the geometry would otherwise look for among the earlier
        // runs as it adds each one.
        const osg::ref_ptr indexBuffer =
            geometry->getUseVertexBufferObjects() ? new osg::ElementBufferObject : nullptr;
        for (const osg::ref_ptr<osg::DrawElementsUInt>& indices : pending_) {
            if (indexBuffer)
                indices->setElementBufferObject(indexBuffer);
            geometry->addPrimitiveSet(indices);
        }
        geometry->setInitialBound(pendingBox_);
        geometry->setComputeBoundingBoxCallback(knownBox_);
        return geometry;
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
    bool ordered_ = false; ///< both parts are drawn, and must keep the order of the markers
    bool colorPerVertex_ = false;
    std::optional<osg::Polytope> frustum_; ///< in eye coordinates
    /// One for all drawables, so that OpenGL gets it once.
    osg::ref_ptr<osg::RefMatrix> eye_ = new osg::RefMatrix;
    ChunkArrays arrays_;
    std::array<osg::ref_ptr<osg::DrawElementsUInt>, 2> runs_;
    std::array<osg::BoundingBox, 2> runBoxes_;
    std::vector<osg::ref_ptr<osg::DrawElementsUInt>> pending_; ///< of the runs that have ended
    osg::BoundingBox pendingBox_;
    osg::ref_ptr<KnownBox> knownBox_ = new KnownBox;
};

class MarkerBatch final : public osg::NodeCallback {
public:
    MarkerBatch(MarkerBatchPart faces, MarkerBatchPart edges, unsigned edgeChild, double pixelsPerPoint)
        : parts_{Part(std::move(faces), 0), Part(std::move(edges), edgeChild)},
          pixelsPerPoint_(pixelsPerPoint) {}

    void operator()(osg::Node* node, osg::NodeVisitor* visitor) override {
        osgUtil::CullVisitor* cull = visitor->asCullVisitor();
        const std::optional<VisitorView> view = VisitorView::of(*visitor);
        if (!cull || !view || !cull->getViewport() || !findUserData<GLVersionInfo>(*visitor) ||
            !node->asGroup()) {
            traverse(node, visitor);
            return;
        }
        thread_local MarkerFootprints footprints;
        ChunkCull(parts_, footprints, pixelsPerPoint_, *cull, *view).run(*node->asGroup());
    }

private:
    std::array<Part, 2> parts_;
    double pixelsPerPoint_;
};

} // namespace

osg::ref_ptr<osg::NodeCallback> createMarkerBatch(MarkerBatchPart faces, MarkerBatchPart edges,
                                                  double pixelsPerPoint) {
    const unsigned edgeChild = faces.geode ? 1 : 0;
    return new MarkerBatch(std::move(faces), std::move(edges), edgeChild, pixelsPerPoint);
}

} // namespace kz::openscenegraph
