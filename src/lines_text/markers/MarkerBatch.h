#pragma once

#include <osg/Geode>
#include <osg/NodeCallback>
#include <osg/Viewport>

#include <cstdint>
#include <vector>

namespace kz::openscenegraph {

/// The faces or the edges of a chunk of markers.
struct MarkerBatchPart {
    /// The chunk's geode, holding the shape; null when the part is not built.
    osg::ref_ptr<osg::Geode> geode;
    /// One for each screen node, when each has a colour group of its own; empty when the geode's colour
    /// holds.
    std::vector<osg::Vec4f> colors;
};

/// Which cells of the window the outlines of the current run of markers cover. Shared by the chunks of one
/// marker peer, and used only by the thread that culls them.
class MarkerFootprints final : public osg::Referenced {
public:
    /// Forgets the outlines of the last run, and fits the cells to the viewport.
    void startRun(const osg::Viewport& viewport);
    /// Whether a box, in window pixels, meets an outline of this run.
    bool meetsOutline(const osg::Vec2d& low, const osg::Vec2d& high) const;
    void addOutline(const osg::Vec2d& low, const osg::Vec2d& high);

private:
    struct CellRange {
        int left, bottom, right, top;
        bool isEmpty() const { return left > right || bottom > top; }
    };
    CellRange cellsOf(const osg::Vec2d& low, const osg::Vec2d& high) const;

    osg::Vec2d origin_;
    int columns_ = 0, rows_ = 0;
    /// The run that last covered each cell. Runs are counted on, so that a new one clears nothing.
    std::vector<std::uint32_t> cells_;
    std::uint32_t run_ = 0;
};

/// The cull callback of a chunk group. On the OpenGL route it places each marker as its screen node would,
/// with the same clip test and culling, and hands OpenGL the shapes of all of them in eye coordinates: a
/// drawable for each part, or for each run of markers in which no face would cover an earlier outline, so
/// that what is on top stays. The painter's cull and every other visitor walk the screen nodes.
///
/// The chunk's children must be the screen nodes, each holding the face part and then the edge part of those
/// that are built. A part that is not drawn in one call, because its markers lie in different bins or in a
/// depth-sorted one, must not be batched. The batch keeps the footprints alive.
osg::ref_ptr<osg::NodeCallback> createMarkerBatch(const osg::Group& chunk, MarkerBatchPart faces,
                                                  MarkerBatchPart edges, double pixelsPerPoint,
                                                  MarkerFootprints& footprints);

} // namespace kz::openscenegraph
