#pragma once

#include "peers/VolumeTexture.h"

#include <osg/Drawable>

namespace kz::openscenegraph {

/// A volume's slices, made anew at each draw: they face the viewer, run from far to near, lie as far apart as
/// 200 across the box's longest side, and each is cut to the box, so that clip planes above cut them as they
/// cut anything else. Hit tests and the depth range see the box's six faces. In a context that could not take
/// the texture it draws nothing.
class VolumeSlices final : public osg::Drawable {
public:
    static constexpr int slicesAcrossLongestSide = 200;
    static constexpr float sliceOpacity = 0.9f;

    VolumeSlices(const osg::BoundingBox& box, const VolumeTexture& texture);
    VolumeSlices(const VolumeSlices& other, const osg::CopyOp& copyOp = {});

    osg::Object* cloneType() const override { return new VolumeSlices(box_, *texture_); }
    osg::Object* clone(const osg::CopyOp& copyOp) const override { return new VolumeSlices(*this, copyOp); }
    bool isSameKindAs(const osg::Object* object) const override {
        return dynamic_cast<const VolumeSlices*>(object) != nullptr;
    }
    const char* libraryName() const override { return "kz"; }
    /// What a route leaves out is reported by this name, which users know.
    const char* className() const override { return "Volume"; }

    osg::BoundingBox computeBoundingBox() const override { return box_; }
    bool supports(const osg::PrimitiveFunctor&) const override { return true; }
    void accept(osg::PrimitiveFunctor& functor) const override;
    void drawImplementation(osg::RenderInfo& renderInfo) const override;

private:
    osg::BoundingBox box_;
    osg::ref_ptr<const VolumeTexture> texture_;
};

} // namespace kz::openscenegraph
