#pragma once

#include <osg/Geode>
#include <osg/NodeCallback>
#include <osg/Viewport>

#include <cstdint>
#include <utility>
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

/// The centres of the outlines of the current run of markers, in window pixels, so that a run can end before
/// a face would cover one of them. Shared by the chunks of one marker peer, and used only by the thread that
/// culls them.
class MarkerFootprints final : public osg::Referenced {
public:
    /// Forgets the outlines of the last run. A face meets an outline when their centres are nearer than
    /// `reach` along both axes; the cells are fitted to that and to the viewport.
    void startRun(const osg::Viewport& viewport, const osg::Vec2d& reach);
    bool meetsOutline(const osg::Vec2d& faceCentre) const;
    /// Whether an outline there would share a cell with another one of the run, which it cannot join.
    bool isCellTaken(const osg::Vec2d& centre) const;
    void addOutline(const osg::Vec2d& centre);

private:
    /// One outline at most: two of a run lie at least the reach apart, since a face lies about each.
    struct Cell {
        std::uint32_t run = 0;
        osg::Vec2d centre;
    };
    /// Null beyond the viewport and the reach about it, where no mark falls within the viewport.
    const Cell* find(int column, int row) const;
    std::pair<int, int> cellOf(const osg::Vec2d& centre) const;

    osg::Vec2d origin_, reach_;
    int columns_ = 0, rows_ = 0;
    /// Runs are counted on, so that a new one clears nothing.
    std::vector<Cell> cells_;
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
