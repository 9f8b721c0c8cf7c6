#pragma once

#include "arrays/GeometryCullCallback.h"
#include "scene/NodeRecords.h"

#include <osg/StateSet>

namespace kz::openscenegraph {

/// Fits a line to the frame being culled: its width to the pixel scale, and its vertices to pixel centres
/// where there is multisampling. Afterwards it tells the drawables what they need to know when drawn.
class OsgLineCullCallback final : public OsgGeometryCullCallback {
public:
    struct Options {
        bool alignVertexCenters;
        bool clipping;
        bool wideLines; ///< each drawable has a `WideLineGeometryDrawImpl`
    };

    /// The state set is the one that the line's drawables share.
    OsgLineCullCallback(osg::StateSet& stateSet, const LineWidthUserData& width, const Options& options)
        : stateSet_(&stateSet), width_(&width), options_(options) {}

private:
    void preTraverse(osg::Node& node, osgUtil::CullVisitor& visitor) override;
    void postTraverse(osg::Node& node, osgUtil::CullVisitor& visitor) override;

    osg::ref_ptr<osg::StateSet> stateSet_;
    osg::ref_ptr<const LineWidthUserData> width_;
    Options options_;
};

} // namespace kz::openscenegraph
