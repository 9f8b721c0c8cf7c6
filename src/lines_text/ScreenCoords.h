#pragma once

#include <osg/Transform>

namespace osg {
class CullStack;
}

namespace kz::openscenegraph {

struct VisitorView;

/// Places its children, measured in pixels, at an anchor. Every cull and every intersection test works the
/// matrix out anew for its own view; other visitors see the one that the last of those left.
///
/// Its bound is therefore that of an earlier view, so it opts out of culling, and with it all its ancestors.
/// Its children are still culled, under the fresh matrix.
class ScreenCoords final : public osg::Transform {
public:
    enum class Mode : unsigned char {
        EyeAnchored = 0,    ///< the anchor is in the parent's coordinates
        WindowAnchored = 1, ///< the anchor is in pixels, and the projection at most flips y
    };

    /// An anchor on the edge of a scissor rectangle counts as inside, however it was rounded.
    static constexpr double scissorTolerance = 1;

    ScreenCoords();
    ScreenCoords(const ScreenCoords& other, const osg::CopyOp& copyOp = osg::CopyOp::SHALLOW_COPY);
    META_Object(osg, ScreenCoords);

    /// An eye-anchored node whose children are measured in points.
    static osg::ref_ptr<ScreenCoords> inPoints(const osg::Vec3d& anchor, double pixelsPerPoint);

    void setMode(Mode mode) { mode_ = mode; }
    const osg::Vec3d& getAnchor() const { return anchor_; }
    void setAnchor(const osg::Vec3d& anchor) { anchor_ = anchor; }
    /// Pixels for each unit of the children, before the frame's pixel scale.
    void setScale(const osg::Vec3d& scale) { scale_ = scale; }
    /// Whether a cull skips the children when the clip planes or the scissor rectangle exclude the anchor.
    /// The node's grandparent must carry a `GroupMVPUserData`.
    bool getClipTest() const { return clipTest_; }
    void setClipTest(bool on) { clipTest_ = on; }
    /// Moves an eye-anchored node to the centre of the pixel that its anchor falls in.
    void setSnapToPixel(bool on) { snapToPixel_ = on; }

    /// Works the matrix out for a view, as a cull or an intersection test does; false when the anchor has no
    /// finite place in it.
    bool place(const VisitorView& view, const osg::Matrixd& inverseModelView);
    /// To the parent's coordinates, as the last view left it.
    const osg::Matrixd& getMatrix() const { return matrix_; }
    /// Whether the clip test of a cull excludes the anchor.
    bool isAnchorClipped(osg::CullStack& cullStack, const osg::NodeVisitor& visitor) const;

    /// Asks the processor for the node and for the list of its children, which a walk over many nodes is
    /// about to reach.
    void prefetch() const {
        const char* node = reinterpret_cast<const char*>(this);
        for (std::size_t offset = 0; offset < sizeof(ScreenCoords); offset += 64)
            __builtin_prefetch(node + offset);
    }
    void prefetchChildren() const { __builtin_prefetch(_children.data()); }

    /// A cull or an intersection test passes by a node whose anchor has no finite place in its view.
    void accept(osg::NodeVisitor& visitor) override;
    void traverse(osg::NodeVisitor& visitor) override;
    osg::BoundingSphere computeBound() const override;
    bool computeLocalToWorldMatrix(osg::Matrix& matrix, osg::NodeVisitor* visitor) const override;
    bool computeWorldToLocalMatrix(osg::Matrix& matrix, osg::NodeVisitor* visitor) const override;

private:
    ~ScreenCoords() override = default;

    bool update(const VisitorView& view);
    osg::Matrixd placeInEye(const VisitorView& view, const osg::Matrixd& inverseModelView) const;
    osg::Matrixd placeInWindow(const VisitorView& view) const;

    // There is one of these for each marker, so nothing is kept that a traversal can work out.
    Mode mode_ = Mode::EyeAnchored;
    bool matrixValid_ = false;
    bool clipTest_ = false;
    bool snapToPixel_ = false;
    osg::Vec3d anchor_;
    osg::Vec3d scale_{1, 1, 1};
    osg::Matrixd matrix_;
};

} // namespace kz::openscenegraph
