#pragma once

#include <osg/Matrixd>
#include <osg/Vec2d>

#include <optional>
#include <span>

namespace osg {
class NodeVisitor;
}

namespace kz::openscenegraph {

/// The matrices that take the node being visited to the window.
struct VisitorView {
    /// Nothing unless the visitor culls or intersects.
    static std::optional<VisitorView> of(osg::NodeVisitor& visitor);

    /// Half the viewport's width and height, and one half.
    osg::Vec3d getWindowScale() const { return {window(0, 0), window(1, 1), window(2, 2)}; }

    const osg::NodeVisitor& visitor;
    osg::Matrixd modelView;
    osg::Matrixd projection;
    osg::Matrixd window;
    osg::Vec2d pixelScale; ///< the frame's, which a node may need once for each of many children
};

inline std::span<const double> entriesOf(const osg::Matrixd& matrix) {
    return {matrix.ptr(), sizeof(osg::Matrixd) / sizeof(double)};
}

/// The point times the matrix, divided by its w unless that is 0.
inline osg::Vec3d project(const osg::Vec3d& point, const osg::Matrixd& matrix) {
    const osg::Vec4d p = osg::Vec4d(point, 1) * matrix;
    return osg::Vec3d(p.x(), p.y(), p.z()) / (p.w() != 0 ? p.w() : 1);
}

} // namespace kz::openscenegraph
