#pragma once

#include <osg/Callback>

namespace osgUtil {
class CullVisitor;
}

namespace kz::openscenegraph {

/// The cull callback of a geode of geometries. In an old OpenGL it switches their buffer objects off, for
/// good. Visitors other than cull visitors stop here.
class OsgGeometryCullCallback : public osg::NodeCallback {
public:
    void operator()(osg::Node* node, osg::NodeVisitor* visitor) final;

    static bool useShaderPath(float glVersion) { return glVersion >= 2.1f; }

protected:
    /// The place to change drawables and their state sets: the traversal takes them as they are then.
    virtual void preTraverse(osg::Node&, osgUtil::CullVisitor&) {}
    virtual void postTraverse(osg::Node&, osgUtil::CullVisitor&) {}
};

/// The units of polygon offset for a bias: 10 when it equals the reference.
constexpr double scalePolygonOffset(double value, double reference) {
    return value * 10.0 / reference;
}

} // namespace kz::openscenegraph
