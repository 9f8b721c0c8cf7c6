#pragma once

#include <osg/CullSettings>

#include <optional>

namespace osgUtil {
class CullVisitor;
}

namespace kz::openscenegraph {

/// Fits a camera's projection to the depths that its cull found, and remembers the result: the layers of a
/// peel compare their depths, so all must be drawn with the projection of the first.
class ProjectionMatrixClamp final : public osg::CullSettings::ClampProjectionMatrixCallback {
public:
    /// The visitor must outlive every cull that uses the clamp.
    explicit ProjectionMatrixClamp(const osgUtil::CullVisitor& cullVisitor) : cullVisitor_(cullVisitor) {}

    /// Nothing when the camera saw nothing.
    const std::optional<osg::Matrixd>& getProjection() const { return projection_; }

    bool clampProjectionMatrixImplementation(osg::Matrixd& projection, double& zNear,
                                             double& zFar) const override;
    bool clampProjectionMatrixImplementation(osg::Matrixf&, double&, double&) const override { return false; }

private:
    const osgUtil::CullVisitor& cullVisitor_;
    mutable std::optional<osg::Matrixd> projection_;
};

} // namespace kz::openscenegraph
