#pragma once

#include "lines_text/markers/MarkerShapes.h"
#include "scene/NodeRecords.h"

#include <osg/Geode>
#include <osg/NodeCallback>

#include <vector>

namespace kz::openscenegraph {

/// The faces or the edges of a chunk of markers, as the symbol builder made them.
struct MarkerBatchPart {
    /// Null when the part is not built.
    osg::ref_ptr<osg::Geode> geode;
    /// The geode's one drawable.
    MarkerGeometry shape;
    /// What each marker's part is drawn under, but for its colour: the geode's state set, or that of the
    /// first marker's colour group. Null when the part is not drawn.
    osg::ref_ptr<osg::StateSet> colorState;
    /// One for all markers, or one for each screen node; empty when the part is not drawn.
    std::vector<osg::Vec4f> colors;
    /// Of drawn edges.
    osg::ref_ptr<const LineWidthUserData> width;
};

/// The cull callback of a chunk group of more than one marker. On the OpenGL route it places each marker as
/// its screen node would and hands OpenGL the shapes of all of them in eye coordinates: a drawable for each
/// part, or for each run of markers in which no face would cover an earlier outline, so that what is on top
/// stays. A marker whose shapes the view does not wholly hold is left to the cull visitor, which culls it and
/// takes its depths as it does any node's; those of the others are taken from their own shapes' boxes. The
/// painter's cull and every other visitor walk the screen nodes.
///
/// Eye coordinates are worked out in double precision and rounded once, where a marker's own nodes let
/// OpenGL multiply by a single-precision matrix. The pixels are the same, but where a vertex falls exactly on
/// a point at which a pixel is sampled, and at the ends of outline segments wider than a pixel that run at 45
/// degrees, as the diagonal arms of crosses and asterisks and some chords of circles do: these lie on the tie
/// between lines widened along y and along x, and at each end as many pixels as the edge is wide may differ,
/// within a pixel of the edge about the end.
///
/// The chunk's children must be the screen nodes, each holding the face part and then the edge part of those
/// that are built. A part that is not drawn in one call, because its markers lie in different bins or in a
/// depth-sorted one, must not be batched.
osg::ref_ptr<osg::NodeCallback> createMarkerBatch(MarkerBatchPart faces, MarkerBatchPart edges,
                                                  double pixelsPerPoint);

} // namespace kz::openscenegraph
