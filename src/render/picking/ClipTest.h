#pragma once

#include "render/picking/DrawablePath.h"
#include "render/picking/PickVolume.h"

namespace osg {
class ClipNode;
}

namespace kz::io_utils {
class DebugLogger;
}

namespace kz::openscenegraph {

/// What the innermost scissor rectangle and the innermost clip node leave of a drawable on the screen, and so
/// for a hit test.
class ClipTest {
public:
    ClipTest(const DrawablePath& path, io_utils::DebugLogger& log);

    /// Texts, and markers that are clipped by their centres, are hidden whole or not at all.
    bool hidesAnchor(const osg::Matrixd& worldToWindow) const;
    /// Takes from the volume what is cut off the drawable.
    void narrow(PickVolume& volume, const osg::Matrixd& localToWindow) const;
    /// Takes only what the clip planes cut off, which for lines and points happens before they are widened.
    void cutByClipPlanes(PickVolume& volume) const;
    /// The pixels that the scissor test keeps, in the window; none without the test.
    std::optional<gui_objects::Rectangle2d> getScissor() const;

private:
    bool isScissorEnabled() const;
    void scissorTest();
    void clipNodeTest();
    bool isInsideClipPlanes(const osg::Vec3d& point, std::size_t depth) const;

    const DrawablePath& path_;
    io_utils::DebugLogger& log_;
    std::optional<gui_objects::Rectangle2d> scissor_;
    bool scissored_ = false;
    const osg::ClipNode* clipNode_ = nullptr;
    std::size_t clipNodeDepth_ = 0;
    std::vector<osg::Vec4d> cuttingPlanes_; ///< in the drawable's coordinates
};

} // namespace kz::openscenegraph
