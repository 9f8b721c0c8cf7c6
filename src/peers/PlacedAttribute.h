#pragma once

#include <osg/State>

namespace kz::openscenegraph {

/// OpenSceneGraph applies clip planes and texture planes once for a whole camera, so that the last node to
/// set one decides for all. This attribute brings its own coordinates instead. It can therefore go into a
/// state set, and hold only for what is below that.
template <class Attribute>
class Placed : public Attribute {
public:
    Placed(const Attribute& attribute, const osg::Matrixd& modelView)
        : Attribute(attribute), modelView_(modelView) {}

    void apply(osg::State& state) const override {
        glPushMatrix();
        glLoadMatrixd(modelView_.ptr());
        Attribute::apply(state);
        glPopMatrix();
    }

private:
    osg::Matrixd modelView_;
};

} // namespace kz::openscenegraph
