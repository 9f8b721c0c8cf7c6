#include "peers/PixmapPeer.h"

#include "arrays/Conversions.h"
#include "arrays/SafeBounds.h"
#include "arrays/SharedImage.h"
#include "graphics/UpdateState.h"
#include "peers/PeerState.h"
#include "peers/PropertyErrors.h"
#include "scene/Layers.h"
#include "scene/ScopeExit.h"
#include "scene/VisitorRecords.h"

#include <osg/DrawPixels>
#include <osg/Geode>

namespace kz::openscenegraph {
namespace {

/// The nearest edge between pixels. The slack sends a tie the same way in every tile, whatever the rounding.
double snapToPixelEdge(double coordinate) {
    constexpr double slack = 1e-4;
    return std::ceil(coordinate - 0.5 - slack);
}

/// OpenGL drops the whole image when its corner is out of view, as it is in all tiles but one, and always
/// builds it upwards, even in a flipped frame. This one does neither.
class PixmapDrawable : public osg::DrawPixels {
public:
    PixmapDrawable() { setCullingActive(false); }

    /// The size is in pixels, and says nothing about the room taken in the scene.
    osg::BoundingBox computeBoundingBox() const override {
        return isFinite(getPosition()) ? osg::BoundingBox(getPosition(), getPosition()) : osg::BoundingBox();
    }

    using DrawPixels::accept;
    void accept(osg::NodeVisitor& visitor) override {
        if (visitor.asCullVisitor())
            flipY_ = isFlipY(visitor);
        DrawPixels::accept(visitor);
    }

    void drawImplementation(osg::RenderInfo& renderInfo) const override {
        if (!setRasterPosition(*renderInfo.getState()))
            return;

        glPushAttrib(GL_PIXEL_MODE_BIT);
        const ScopeExit popZoom(glPopAttrib);
        glPixelZoom(1, flipY_ ? -1 : 1);
        const osg::Image& image = *getImage();
        glPixelStorei(GL_UNPACK_ALIGNMENT, image.getPacking());
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glDrawPixels(image.s(), image.t(), image.getPixelFormat(), image.getDataType(), image.data());
    }

private:
    /// False when no part of the image is in view.
    bool setRasterPosition(const osg::State& state) const {
        const osg::Matrixd& projection = state.getProjectionMatrix();
        const osg::Vec3d corner = osg::Vec3d(getPosition()) * state.getModelViewMatrix() * projection;

        // In pixels from the centre of the view, as in an upright frame.
        const double up = flipY_ ? -1 : 1;
        const double halfWidth = state.getCurrentViewport()->width() / 2;
        const double halfHeight = state.getCurrentViewport()->height() / 2;
        const double x = snapToPixelEdge((corner.x() + 1) * halfWidth) - halfWidth;
        const double y = snapToPixelEdge((up * corner.y() + 1) * halfHeight) - halfHeight;
        if (!(x < halfWidth && x + getImage()->s() > -halfWidth && y < halfHeight &&
              y + getImage()->t() > -halfHeight))
            return false;

        // Seen in the centre, the corner still gets its depth and meets the clip planes. From there an empty
        // bitmap can move it anywhere.
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixd((projection * osg::Matrixd::translate(-corner.x(), -corner.y(), 0)).ptr());
        glRasterPos3fv(getPosition().ptr());
        glLoadMatrixd(projection.ptr());
        glMatrixMode(GL_MODELVIEW);
        glBitmap(0, 0, 0, 0, x, up * y, nullptr);
        return true;
    }

    bool flipY_ = false;
};

} // namespace

LeafPeer createDrawPixelsPeer(graphics::primitive::world::Pixmap& pixmap, const PeerRequest& request) {
    const osg::ref_ptr geode = new osg::Geode;
    const vyArray* colors = pixmap.getColorData().getPtr();
    if (!colors)
        return geode;

    const osg::ref_ptr drawable = new PixmapDrawable;
    drawable->setImage(readProperty("ColorData", [&] { return new SharedImage(colors); }));
    if (osg::Vec3f position; copyValuesToVec3f(&position, pixmap.getPosition().getPtr(), 1, 0))
        drawable->setPosition(position);
    attachNodeUserData(*drawable, request.sceneNodeId);

    // Without a layer it would lie under all its siblings, and be drawn again in each pass of a peeled
    // camera.
    const UpdateState& state = request.state;
    const bool visible = pixmap.getVisible() && state.isVisibleInState();
    setLayerRenderBin(*drawable->getOrCreateStateSet(), Layer::Middle, false, state.isDepthSortOn());
    makeNodeMask(*geode, isPickable(PickableParts::Visible, visible, state), visible, Layer::Middle);
    geode->addDrawable(drawable);
    return geode;
}

} // namespace kz::openscenegraph
