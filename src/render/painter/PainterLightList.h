#pragma once

#include <osg/Light>
#include <osg/Matrixd>

#include <vector>

namespace kz::openscenegraph {

class MergedStateSet;

/// The lights of one camera, each with the model-view matrix at its light source.
class PainterLightList {
public:
    /// Does nothing for a null light.
    void addLight(const osg::Matrixd& modelView, const osg::Light* light);

    std::size_t getNumLights() const { return entries_.size(); }
    const osg::Matrixd& getModelViewMatrix(std::size_t index) const { return entries_[index].modelView; }
    /// A light of the same number in the state set gives everything but the position.
    osg::ref_ptr<const osg::Light> getLight(std::size_t index, const MergedStateSet& stateSet) const;

private:
    struct Entry {
        osg::ref_ptr<const osg::Light> light;
        osg::Matrixd modelView;
    };
    std::vector<Entry> entries_;
};

} // namespace kz::openscenegraph
