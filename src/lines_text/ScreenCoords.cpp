/*
 * Works out, for a cull or an intersection test, the matrix that takes children measured in pixels
 * to the parent's coordinates. accept() reads the visitor's matrices, has the matrix built and
 * stored, and then lets the visitor in; traverse() may still skip the children if the clip test
 * excludes the anchor. The stored matrix is shared by all visitors: the local-to-world and
 * world-to-local methods and the bound read what the last successful placement left, so a
 * placement must come before the visitor applies the transform.
 */
#include "lines_text/ScreenCoords.h"

#include "arrays/ScreenSpace.h"
#include "lines_text/PictureWindow.h"
#include "lines_text/VisitorView.h"
#include "scene/NodeRecords.h"
#include "scene/VisitorRecords.h"

#include <osg/CullStack>

#include <algorithm>
#include <cmath>

namespace kz::openscenegraph {
namespace {

/// Keeps the squares of eye coordinates within single precision.
constexpr double farthestEyeCoordinate = 1e12f;

osg::Vec3d snapToPixelCentre(const osg::Vec3d& eye, const osg::Matrixd& eyeToWindow,
                             const PictureWindow& window) {
    // Rounds down rather than towards zero, so that -0.3 falls in pixel -1 and not in pixel 0.
    const auto pixelOf = [](double v) { return std::floor(v); };
    const osg::Vec3d centre = window.toPixelCentre(project(eye, eyeToWindow), pixelOf);
    // Up in the picture, so that an even stroke whose edges fall on pixel centres keeps its rows flipped.
    return project(centre + osg::Vec3d(0, window.up * rowCentreLift, 0), osg::Matrixd::inverse(eyeToWindow));
}

/// The change of normalised x and y for each unit of eye x and y, at a point.
osg::Vec2d projectionGradient(const osg::Vec3d& eye, const osg::Matrixd& projection) {
    const osg::Vec4d clip = osg::Vec4d(eye, 1) * projection;
    const double w = clip.w() != 0 ? clip.w() : 1;
    // The derivative of clip / w by the quotient rule, since w may change along the axis too. With
    // a diagonal entry of 2, no change of w and w = 10, one eye unit spans 0.2 normalised units.
    const auto along = [&](int axis) {
        return std::abs(projection(axis, axis) / w - clip[axis] * projection(axis, 3) / (w * w));
    };
    return {along(0), along(1)};
}

bool isFinite(const osg::Matrixd& matrix) {
    return std::ranges::all_of(entriesOf(matrix), [](double v) { return std::isfinite(v); });
}

} // namespace

ScreenCoords::ScreenCoords() {
    setCullingActive(false);
}

// The matrix is copied but not its valid flag, so a copy reports the unit sphere about its anchor
// until its own first placement.
ScreenCoords::ScreenCoords(const ScreenCoords& other, const osg::CopyOp& copyOp)
    : Transform(other, copyOp),
      mode_(other.mode_),
      clipTest_(other.clipTest_),
      snapToPixel_(other.snapToPixel_),
      anchor_(other.anchor_),
      scale_(other.scale_),
      matrix_(other.matrix_) {}

osg::ref_ptr<ScreenCoords> ScreenCoords::inPoints(const osg::Vec3d& anchor, double pixelsPerPoint) {
    osg::ref_ptr node = new ScreenCoords;
    node->setAnchor(anchor);
    node->setScale({pixelsPerPoint, pixelsPerPoint, 1});
    return node;
}

void ScreenCoords::accept(osg::NodeVisitor& visitor) {
    // A masked-out node is left before the placement, so it keeps the matrix of an earlier view.
    if (!visitor.validNodeMask(*this))
        return;
    // A visitor that neither culls nor intersects has no view and goes in with the matrix as it
    // stands.
    if (const auto view = VisitorView::of(visitor); !view || update(*view))
        Transform::accept(visitor);
}

bool ScreenCoords::update(const VisitorView& view) {
    osg::Matrixd inverseModelView;
    // A model-view matrix without an inverse ends here, and the stored matrix stays as it was.
    return inverseModelView.invert(view.modelView) && place(view, inverseModelView);
}

bool ScreenCoords::place(const VisitorView& view, const osg::Matrixd& inverseModelView) {
    // Both placements end in eye coordinates. The inverse then cancels the model-view matrix that
    // the traversal multiplies in. For a window anchor, normalised coordinates serve as eye
    // coordinates.
    const osg::Matrixd matrix =
        (mode_ == Mode::EyeAnchored ? placeInEye(view, inverseModelView) : placeInWindow(view)) *
        inverseModelView;
    // Catches the infinities of a zero gradient or window size before anything is stored, so a
    // failure leaves the earlier matrix and bound.
    if (!isFinite(matrix))
        return false;
    matrix_ = matrix;
    matrixValid_ = true;
    dirtyBound();
    return true;
}

osg::Matrixd ScreenCoords::placeInEye(const VisitorView& view, const osg::Matrixd& inverseModelView) const {
    const osg::Vec3d halfWindow = view.getWindowScale();
    osg::Vec3d eye = anchor_ * view.modelView;
    // An anchor at 1e15 is pulled in to 1e12, whose square, 1e24, still fits a float.
    for (double& coordinate : eye._v)
        coordinate = std::clamp(coordinate, -farthestEyeCoordinate, farthestEyeCoordinate);
    if (snapToPixel_)
        eye = snapToPixelCentre(eye, view.projection * view.window,
                                PictureWindow::of(view.visitor, 2 * halfWindow.y()));

    const osg::Vec2d& pixelScale = view.pixelScale;
    const osg::Vec2d gradient = projectionGradient(eye, view.projection);
    // Half the window times the gradient is the pixels for each eye unit. With 400 and 0.005 that
    // is 2, so a child unit of one pixel becomes 0.5 eye units. The z entry undoes the inverse's z
    // scale, so that a unit of the children's depth stays one unit in the parent's coordinates.
    osg::Matrixd matrix = osg::Matrixd::scale(scale_.x() * pixelScale.x() / (halfWindow.x() * gradient.x()),
                                              scale_.y() * pixelScale.y() / (halfWindow.y() * gradient.y()),
                                              1 / inverseModelView.getScale().z());
    // Set after the scaling, so that the anchor itself is not scaled.
    matrix.setTrans(eye);
    return matrix;
}

osg::Matrixd ScreenCoords::placeInWindow(const VisitorView& view) const {
    const osg::Vec3d halfWindow = view.getWindowScale();
    // The anchor goes in first and is scaled with the children, unlike in placeInEye(). At scale
    // 1, pixel scale 2 and a window 800 wide, x = 100 becomes 200, then -200, then -0.5.
    osg::Matrixd matrix = osg::Matrixd::translate(anchor_);
    matrix.postMultScale(osg::componentMultiply(scale_, osg::Vec3d(view.pixelScale, 1)));
    // A tile's place is counted in the pixels of the scaled picture.
    if (const auto tile = findUserData<TileViewportUserData>(view.visitor))
        matrix.postMultTranslate(-osg::Vec3d(tile->getTileViewport().x(), tile->getTileViewport().y(), 0));
    matrix.postMultTranslate(-halfWindow);
    matrix.postMultScale(osg::componentDivide(osg::Vec3d(1, 1, 1), halfWindow));
    return matrix;
}

void ScreenCoords::traverse(osg::NodeVisitor& visitor) {
    osg::CullStack* cull = clipTest_ ? visitor.asCullStack() : nullptr;
    if (!cull || !isAnchorClipped(*cull, visitor))
        Group::traverse(visitor);
}

bool ScreenCoords::isAnchorClipped(osg::CullStack& cullStack, const osg::NodeVisitor& visitor) const {
    // The test follows the first parent at each step; without a grandparent or its record nothing
    // is clipped.
    if (getNumParents() == 0 || getParent(0)->getNumParents() == 0)
        return false;
    const auto group = findUserData<GroupMVPUserData>(*getParent(0)->getParent(0));
    if (!group)
        return false;

    const osg::Vec3d anchor = project(anchor_, group->getMatrix());
    const auto planes = findUserData<ClipPlaneEqUserData>(visitor);
    if (planes && !passesClipPlanes(anchor, planes->getClipSpacePlanes()))
        return true;

    const auto scissor = findUserData<ScissorRectangleUserData>(visitor);
    const osg::Viewport* viewport = cullStack.getViewport();
    // Normalised x = 0.5 in a viewport 800 wide is pixel 600, counted from the viewport's own
    // corner.
    return scissor && viewport &&
           !isInsideRectangle((anchor.x() + 1) / 2 * viewport->width(),
                              (anchor.y() + 1) / 2 * viewport->height(), scissor->x, scissor->y,
                              scissor->width, scissor->height, scissorTolerance);
}

osg::BoundingSphere ScreenCoords::computeBound() const {
    return matrixValid_ ? Transform::computeBound() : osg::BoundingSphere(anchor_, 1);
}

// Vectors are rows here, so the matrix on the left applies first: this node's, then those above
// it.
bool ScreenCoords::computeLocalToWorldMatrix(osg::Matrix& matrix, osg::NodeVisitor*) const {
    matrix = _referenceFrame == RELATIVE_RF ? matrix_ * matrix : matrix_;
    return true;
}

bool ScreenCoords::computeWorldToLocalMatrix(osg::Matrix& matrix, osg::NodeVisitor*) const {
    const osg::Matrixd inverse = osg::Matrixd::inverse(matrix_);
    matrix = _referenceFrame == RELATIVE_RF ? matrix * inverse : inverse;
    return true;
}

} // namespace kz::openscenegraph
