#pragma once

#include <osg/StateAttribute>

namespace kz::openscenegraph {

/// On a line's state set: whether its vertices are aligned with pixel centres. It tells the painter, and
/// does nothing in OpenGL.
class AVCStateAttribute final : public osg::StateAttribute {
public:
    /// The number is fixed, and is also OpenSceneGraph's `SCISSORINDEXED`. State sets and `osg::State` key
    /// attributes by type and member, but the two never meet: neither this library nor any reader of models
    /// in OpenSceneGraph 3.6.5 makes an `osg::ScissorIndexed`.
    static constexpr Type attributeType = static_cast<Type>(61);

    explicit AVCStateAttribute(bool aligned = false) : aligned_(aligned) {}
    AVCStateAttribute(const AVCStateAttribute& other, const osg::CopyOp& copyOp = osg::CopyOp::SHALLOW_COPY)
        : StateAttribute(other, copyOp), aligned_(other.aligned_) {}
    META_StateAttribute(vantor, AVCStateAttribute, attributeType);

    bool isAligned() const { return aligned_; }

    int compare(const StateAttribute& other) const override;

private:
    ~AVCStateAttribute() override = default;

    bool aligned_;
};

} // namespace kz::openscenegraph
