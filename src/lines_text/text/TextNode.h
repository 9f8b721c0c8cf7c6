#pragma once

#include "lines_text/text/TransformProvider.h"

#include <osg/Geode>

namespace kz::openscenegraph {

/// Holds texts, and tells them the view of each cull and each hit test. Its bound is that of an earlier view,
/// so it opts out of culling, and with it all its ancestors; each text is still culled by its fresh bound.
class TextNode final : public osg::Geode, public TransformProvider {
public:
    TextNode();
    /// A text listens to one node, so the copy has texts of its own.
    TextNode(const TextNode& other, const osg::CopyOp& copyOp = osg::CopyOp::SHALLOW_COPY);
    META_Object(osg, TextNode);

    void accept(osg::NodeVisitor& visitor) override;

    const osg::Matrixd& getMatrix() const override { return matrix_; }
    /// The identity when the matrix has no inverse.
    const osg::Matrixd& getInverseMatrix() const override { return inverseMatrix_; }
    bool usesPixelScale() const override { return usesPixelScale_; }

private:
    ~TextNode() override = default;

    void setView(const osg::Matrixd& matrix, bool usesPixelScale);

    osg::Matrixd matrix_;
    osg::Matrixd inverseMatrix_;
    bool usesPixelScale_ = false;
};

} // namespace kz::openscenegraph
