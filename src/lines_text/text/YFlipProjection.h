#pragma once

#include <osg/Projection>

namespace kz::openscenegraph {

/// Stands in for the camera's projection: its children are in normalised device coordinates, y up even in a
/// flipped frame. Their bound says nothing in the camera's space, so the node opts out of culling.
class YFlipProjection final : public osg::Projection {
public:
    YFlipProjection();
    YFlipProjection(const YFlipProjection& other, const osg::CopyOp& copyOp = osg::CopyOp::SHALLOW_COPY)
        : Projection(other, copyOp) {}
    META_Object(osg, YFlipProjection);

    void accept(osg::NodeVisitor& visitor) override;

private:
    ~YFlipProjection() override = default;
};

} // namespace kz::openscenegraph
