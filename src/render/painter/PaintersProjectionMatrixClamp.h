#pragma once

#include <osg/CullSettings>

#include <optional>

namespace kz::openscenegraph {

/// Fits a projection's depth range around what the cull found, and remembers the result. The depth sort's
/// tolerances are fixed in device coordinates, so they only mean something for a range that is this tight.
class PaintersProjectionMatrixClamp final : public osg::CullSettings::ClampProjectionMatrixCallback {
public:
    /// Declines a range that is empty or not finite.
    bool clampProjectionMatrixImplementation(osg::Matrixd& projection, double& zNear,
                                             double& zFar) const override;
    bool clampProjectionMatrixImplementation(osg::Matrixf&, double&, double&) const override { return false; }

    /// The last result; nothing before the first.
    const std::optional<osg::Matrixd>& getClampedProjection() const { return clamped_; }

private:
    mutable std::optional<osg::Matrixd> clamped_;
};

} // namespace kz::openscenegraph
