/*
 * Hands the view of each traversal down to the texts. `accept` takes the matrices from the visitor
 * and passes their product to `setView` before the base class visits the children, so a text that
 * is asked for its bound finds the current view. Bounds are marked dirty only when the view has
 * changed.
 */
#include "lines_text/text/TextNode.h"

#include "lines_text/VisitorView.h"
#include "lines_text/text/TextDrawable.h"

#include <algorithm>

namespace kz::openscenegraph {

TextNode::TextNode() {
    setCullingActive(false);
}

TextNode::TextNode(const TextNode& other, const osg::CopyOp& copyOp)
    : Geode(other, copyOp.getCopyFlags() | osg::CopyOp::DEEP_COPY_DRAWABLES),
      matrix_(other.matrix_),
      inverseMatrix_(other.inverseMatrix_),
      usesPixelScale_(other.usesPixelScale_) {
    // The copied texts must ask this node for their matrices, not `other`, which may be visited
    // with another view.
    for (const auto& child : _children)
        if (auto* text = dynamic_cast<TextDrawable*>(child.get()))
            text->setTransformProvider(this);
}

void TextNode::accept(osg::NodeVisitor& visitor) {
    if (!visitor.validNodeMask(*this))
        return;
    if (const auto view = VisitorView::of(visitor))
        setView(view->modelView * view->projection * view->window, !visitor.asIntersectionVisitor());
    Geode::accept(visitor);
}

void TextNode::setView(const osg::Matrixd& matrix, bool usesPixelScale) {
    // Element by element, because the matrices' own comparison takes NaN as equal to anything.
    if (std::ranges::equal(entriesOf(matrix), entriesOf(matrix_)) && usesPixelScale == usesPixelScale_)
        return;
    // Both matrices are in place before any bound is marked dirty, so that a bound computed
    // afterwards uses a matching pair.
    matrix_ = matrix;
    usesPixelScale_ = usesPixelScale;
    if (!inverseMatrix_.invert(matrix))
        inverseMatrix_.makeIdentity();
    for (const auto& text : _children)
        text->dirtyBound();
}

} // namespace kz::openscenegraph
