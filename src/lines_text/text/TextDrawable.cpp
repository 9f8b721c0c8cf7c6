/*
 * Lays out a text at a fixed size in pixels and derives its bound and hit quad from that. A cull
 * stores the flip and the pixel scale first, and a changed scale dirties the bound. Computing the
 * bound asks the font for a layout, projects the anchor to the screen, adds offsets in pixels and
 * projects back, which also fills `corners_`. The layout is cached for one size and serves the
 * bound, the report of a text too large and the drawing alike.
 */
#include "lines_text/text/TextDrawable.h"

#include "arrays/SafeBounds.h"
#include "arrays/ScreenSpace.h"
#include "lines_text/LineWidth.h"
#include "lines_text/VisitorView.h"
#include "lines_text/text/TextImage.h"
#include "lines_text/text/TransformProvider.h"
#include "scene/NodeRecords.h"
#include "scene/RenderingExceptions.h"
#include "scene/VisitorRecords.h"

#include <algorithm>

namespace kz::openscenegraph {

using namespace gui_objects::font;

RenderingException describeTooLarge(gui_objects::Cookie sceneNodeId) {
    constexpr const char* text =
        "A text too large for its font library to draw at this scale: only its box is drawn";
    return {NotImplementedException().getIdentifier(), text, sceneNodeId};
}

class TextDrawable::DrawableCullCallback final : public osg::DrawableCullCallback {
public:
    using osg::DrawableCullCallback::cull;
    bool cull(osg::NodeVisitor* visitor, osg::Drawable* drawable, osg::RenderInfo*) const override {
        auto& text = static_cast<TextDrawable&>(*drawable);
        // The clip test needs no layout, so it goes first. The scale must be stored before the
        // bound is asked for, since the layout depends on it. A text without a font or provider
        // stops at the invalid bound, before the report.
        if (text.clipTest_ && text.isAnchorClipped(*visitor))
            return true;
        text.flipY_ = isFlipY(*visitor);
        text.followPixelScale(*visitor);
        // Asking also renews the bound, to which the visitor already holds a reference.
        if (!text.getBoundingBox().valid())
            return true;
        text.reportIfTooLarge(*visitor);
        return false;
    }
};

TextDrawable::TextDrawable() {
    // A display list would freeze the pixels of one viewport and view, while the drawing depends
    // on both.
    setSupportsDisplayList(false);
    setCullCallback(new DrawableCullCallback);
}

TextDrawable::TextDrawable(const TextDrawable& other, const osg::CopyOp& copyOp)
    : Drawable(other, copyOp),
      text_(other.text_),
      provider_(other.provider_),
      scale_(other.scale_),
      image_(other.image_ ? std::make_unique<TextImage>(*other.image_) : nullptr) {
    setCullCallback(new DrawableCullCallback);
    // Neither the layout nor the corners are copied, and the corners are filled only when the
    // bound is computed.
    dirtyBound();
}

// Defined here because destroying the image needs the complete `TextImage`, which the header only
// declares.
TextDrawable::~TextDrawable() = default;

void TextDrawable::setFont(std::shared_ptr<Font> font) {
    text_.font = std::move(font);
    dirtyBound();
}

bool TextDrawable::isAnchorClipped(osg::NodeVisitor& visitor) const {
    const auto clip = findUserData<ClipPlaneEqUserData>(visitor);
    const auto view = clip ? VisitorView::of(visitor) : std::nullopt;
    // Without clip planes or a view, the text counts as not clipped.
    return view && !passesClipPlanes(project(text_.position, view->modelView * view->projection),
                                     clip->getClipSpacePlanes());
}

void TextDrawable::followPixelScale(const osg::NodeVisitor& visitor) {
    const double scale = getPixelScale(visitor).y();
    if (scale == scale_)
        return;
    scale_ = scale;
    if (const auto frame = _stateset ? findUserData<LineWidthUserData>(*_stateset) : nullptr)
        rescaleLineWidth(*_stateset, *frame, visitor);
    // The box is fixed in pixels, so at another scale it covers another part of local space.
    dirtyBound();
}

void TextDrawable::reportIfTooLarge(const osg::NodeVisitor& visitor) {
    const auto record = findUserData<ExceptionCollectionUserData>(visitor);
    // `isTooLarge` must come before `getPixelSize`, which needs a provider. A visitor without a
    // record leaves the size unmarked, so the report is still due.
    if (!record || !isTooLarge() || reportedSize_ == getPixelSize())
        return;
    reportedSize_ = getPixelSize();
    const auto tag = findUserData<NodeUserData>(*this);
    record->getExceptions().addException(
        describeTooLarge(tag ? tag->getSceneNodeID() : gui_objects::Cookie()));
}

float TextDrawable::getPixelSize() const {
    // At 1.5 pixels per point and scale 2 this is 3 if the provider uses the pixel scale,
    // otherwise 1.5. The provider must not be null.
    return static_cast<float>(text_.pixelsPerPoint * (provider_->usesPixelScale() ? scale_ : 1));
}

const TextHandler& TextDrawable::getTextHandler() const {
    const float size = getPixelSize();
    // Only the size is compared, so other changes to the text do not renew the layout. The font
    // must be set, and the returned reference lasts until a call at another size.
    if (!handler_ || handler_->getSize() != size)
        handler_ = text_.font->createTextHandler(text_.interpreter, text_.props, ImageType::RGBA,
                                                 text_.textHandlerFlag, size, text_.color, text_.strings);
    return *handler_;
}

/// The `Corners` in pixels from the anchor, y up.
std::array<osg::Vec2d, 4> TextDrawable::getBoxOffsets() const {
    const gui_objects::Rectangle2d extent = getTextHandler().getLogicalBounds();
    const double margin = hasBox() ? text_.margin : 0;
    const double left = extent.getXMin() - margin, right = extent.getXMax() + margin;
    const double bottom = extent.getYMin() - margin, top = extent.getYMax() + margin;

    // One point along the line of text, in pixels; `up` is the same turned by a quarter. Bounds
    // and margin are in points, so a margin of 3 at 4/3 pixels per point adds 4 pixels on each
    // side.
    const osg::Vec2d along = osg::Vec2d(std::cos(getRotation()), std::sin(getRotation())) * getPixelSize();
    const osg::Vec2d up(-along.y(), along.x());
    return {along * left + up * bottom, along * right + up * bottom, along * left + up * top,
            along * right + up * top};
}

/// Around all that is drawn, in pixels from the anchor, whichever way up the frame is. Ink may overhang the
/// box, and a tile must not lose that.
gui_objects::Rectangle2d TextDrawable::getReach() const {
    // Row r of the image lies from 1 - r to -r above the anchor.
    const gui_objects::Rectangle2i image = getTextHandler().getImageRectangle();
    double left = 0, right = 0, height = 0;
    if (!image.isEmpty()) {
        left = image.getXMin();
        right = image.getXMax();
        // Rows -12 to 3, with a maximum of 4, reach 13 above the anchor and 3 below. The larger
        // counts both ways, because a flipped frame swaps them.
        height = std::max(1.0 - image.getYMin(), image.getYMax() - 1.0);
    }
    for (const osg::Vec2d& corner : getBoxOffsets()) {
        left = std::min(left, corner.x());
        right = std::max(right, corner.x());
        height = std::max(height, std::abs(corner.y()));
    }

    const auto frame = hasEdgeColor() && _stateset ? findUserData<LineWidthUserData>(*_stateset) : nullptr;
    // A mitred corner sticks out by up to 0.71 of the frame's width, so the whole width is enough:
    // 4 pixels of slack for a reach of 2.83.
    const double slack = std::max(1.0, frame ? frame->getLineWidth() * scale_ : 0);
    return {left - slack, -height - slack, right + slack, height + slack};
}

osg::BoundingBox TextDrawable::computeBoundingBox() const {
    // Stays in force on the early returns below, so the corners never keep an outdated box.
    corners_.fill(text_.position);
    if (!text_.font || !provider_)
        return {};

    // Offsets are added on the screen at the anchor's depth, which the way back through the
    // inverse keeps.
    const osg::Vec3d anchor = project(text_.position, provider_->getMatrix());
    const auto toLocal = [&](const osg::Vec2d& offset) {
        return osg::Vec3f(project(anchor + osg::Vec3d(offset, 0), provider_->getInverseMatrix()));
    };
    Corners corners;
    std::ranges::transform(getBoxOffsets(), corners.begin(), toLocal);
    // An endless bound would leave the camera without a depth range, and so blank the whole scene.
    if (!std::ranges::all_of(corners, isFinite))
        return {};
    corners_ = corners;

    const gui_objects::Rectangle2d reach = getReach();
    // Starting from the anchor keeps the bound valid even if a point of the reach has no finite
    // place.
    osg::BoundingBox bound(text_.position, text_.position);
    for (const double x : {reach.getXMin(), reach.getXMax()})
        for (const double y : {reach.getYMin(), reach.getYMax()})
            if (const osg::Vec3f point = toLocal({x, y}); isFinite(point))
                bound.expandBy(point);
    return bound;
}

const osg::Vec3f* TextDrawable::getCornerPoints() const {
    // Called for its side effect: a dirty bound is computed again, and the corners with it.
    getBoundingBox();
    return corners_.data();
}

void TextDrawable::accept(osg::PrimitiveFunctor& functor) const {
    if (!getBoundingBox().valid())
        return;
    functor.setVertexArray(corners_.size(), corners_.data());
    functor.drawArrays(GL_TRIANGLE_STRIP, 0, corners_.size());
}

void TextDrawable::releaseGLObjects(osg::State* state) const {
    // There is no image before the first draw.
    if (image_)
        image_->releaseGLObjects(state);
    Drawable::releaseGLObjects(state);
}

} // namespace kz::openscenegraph
