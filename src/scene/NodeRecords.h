#pragma once

#include "graphics/Enumerations.h"
#include "gui_objects/Cookie.h"
#include "scene/UserData.h"

#include <osg/Array>
#include <osg/Matrix>

/// The records that nodes, drawables and state sets carry.
namespace kz {

/// On what a leaf peer draws: leads hits and errors back to the host's object.
class NodeUserData final : public Record<0> {
public:
    explicit NodeUserData(gui_objects::Cookie sceneNodeId = {}) : sceneNodeId_(sceneNodeId) {}
    gui_objects::Cookie getSceneNodeID() const { return sceneNodeId_; }

private:
    gui_objects::Cookie sceneNodeId_;
};

/// On a marker group: its model-view times projection at the last cull.
class GroupMVPUserData final : public Record<5> {
public:
    explicit GroupMVPUserData(const osg::Matrixd& matrix) : matrix_(matrix) {}
    const osg::Matrixd& getMatrix() const { return matrix_; }

private:
    osg::Matrixd matrix_;
};

/// On a camera.
class TransparencyMethod final : public Record<6> {
public:
    explicit TransparencyMethod(graphics::datatype::TransparencyMethod method) : method_(method) {}
    bool isDepthPeeling() const { return method_ == graphics::datatype::TransparencyMethod::DepthPeeling; }

private:
    graphics::datatype::TransparencyMethod method_;
};

/// On a camera: its plot box, in pixels counted from 0.
class InnerViewport final : public Record<7> {
public:
    InnerViewport(int left, int bottom, int right, int top)
        : xmin(left), ymin(bottom), xmax(right), ymax(top) {}
    const int xmin, ymin, xmax, ymax;
};

/// On a camera of the camera list.
class CameraFlags final : public Record<8> {
public:
    CameraFlags(bool depthSort, bool inRenderPasses)
        : depthSort_(depthSort), inRenderPasses_(inRenderPasses) {}
    bool isDepthSorted() const { return depthSort_; }
    bool isInRenderPasses() const { return inRenderPasses_; }

private:
    bool depthSort_;
    bool inRenderPasses_;
};

/// On a drawable, from its last cull: whether to clip it in software, and against what.
class SoftwareClippingValues final : public Record<12> {
public:
    /// Whether the clip planes take part, besides the edges of the view.
    enum class Mode : int { WithoutPlanes = 0, WithPlanes = 1, AsStateSetSays = 2 };

    SoftwareClippingValues(bool active, Mode mode, const osg::Vec4Array* clipData, const osg::Matrixd& matrix)
        : active_(active), mode_(mode), clipData_(clipData), matrix_(matrix) {}

    bool isActive() const { return active_; }
    void setActive(bool active) { active_ = active; }
    Mode getIntegerValue() const { return mode_; }
    /// The planes in the coordinates of their clip node; null without any.
    const osg::Vec4Array* getClipData() const { return clipData_.get(); }
    void setClipData(const osg::Vec4Array* clipData) { clipData_ = clipData; }
    /// The world matrix of that clip node.
    const osg::Matrixd& getMatrix() const { return matrix_; }
    void setMatrix(const osg::Matrixd& matrix) { matrix_ = matrix; }

private:
    bool active_;
    Mode mode_;
    osg::ref_ptr<const osg::Vec4Array> clipData_;
    osg::Matrixd matrix_;
};

/// On a drawable that blends only to smooth its own edges, which is no reason to peel.
class CustomBlendMode final : public Record<13> {};

/// On a line's state set or a marker's edge geode: the width in pixels before any pixel scale.
class LineWidthUserData final : public Record<15> {
public:
    LineWidthUserData(double width, graphics::datatype::LineStyle style) : width_(width), style_(style) {}
    double getLineWidth() const { return width_; }
    graphics::datatype::LineStyle getFlag() const { return style_; }

private:
    double width_;
    graphics::datatype::LineStyle style_;
};

/// On a geode of lines.
class WideLineUserData final : public Record<17> {
public:
    enum class Join : int { Miter = 0, Bevel = 1, Round = 2 };
    enum class Cap : int { Butt = 0, Square = 1, Round = 2 };

    WideLineUserData(Join join, Cap cap) : join_(join), cap_(cap) {}
    Join getPrimaryMode() const { return join_; }
    Cap getSecondaryMode() const { return cap_; }

    /// The line is subject to clip planes although its state set turns them off: OpenGL frames cut it in
    /// software. The painter and the hit test must treat the planes as on.
    bool isClippedInSoftware() const { return clippedInSoftware_; }
    void setClippedInSoftware(bool on) { clippedInSoftware_ = on; }

private:
    Join join_;
    Cap cap_;
    bool clippedInSoftware_ = false;
};

} // namespace kz
