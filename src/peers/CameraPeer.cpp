/*
 * Builds the OpenSceneGraph camera for a host camera. Both the plot box and the canvas are
 * converted to rectangles at the screen's resolution; the camera's viewport covers the canvas, and
 * the projection is shrunk and shifted so that the picture lands in the plot box. The inner
 * rectangle and the transparency method travel along as user data on the peer.
 */
#include "peers/CameraPeer.h"

#include "arrays/ScreenSpace.h"
#include "graphics/UpdateState.h"
#include "kzcore/Exceptions.h"
#include "kzcore/SceneClient.h"
#include "peers/Lighting.h"
#include "scene/NodeRecords.h"

#include <osg/Camera>

namespace kz::openscenegraph {
namespace {

using graphics::axis::camera::Camera;
using gui_objects::Matrix4x4d;
using gui_objects::Rectangle2d;

/// Takes the normalised device coordinates of the inner rectangle to those of the outer one.
Matrix4x4d fitInto(const Rectangle2d& inner, const Rectangle2d& outer) {
    const double width = outer.getWidth(), height = outer.getHeight();
    const double dx = inner.getCenter().x - outer.getCenter().x;
    const double dy = inner.getCenter().y - outer.getCenter().y;
    // Scales first, then shifts. If the outer rectangle spans 0 to 400 and the inner one 0 to 200,
    // dx is -100, the shift -0.5 and the scale 0.5, so -1 to 1 becomes -1 to 0, the left half. The
    // outer sides must not be zero.
    return Matrix4x4d::createTranslation({2 * dx / width, 2 * dy / height, 0}) *
           Matrix4x4d::createScale({inner.getWidth() / width, inner.getHeight() / height, 1});
}

// If the projection throws, the view is not read either; if only the view throws, the projection
// already set stays.
void setMatrices(osg::Camera& peer, const Camera& camera, const Matrix4x4d& fit, const UpdateState& state) {
    try {
        peer.setProjectionMatrix(osg::Matrixd((fit * camera.getProjectionMatrix()).data()));
        peer.setViewMatrix(osg::Matrixd(camera.getViewMatrix().data()));
    } catch (const MsgException& error) {
        state.reportException({camera.getCOSReference(), error});
    }
}

// A corner at (1, 1) becomes (0, 0).
gui_objects::Rectangle2i countedFromZero(const Rectangle2d& rectangle) {
    return rectangle.translated(-1, -1).asRectangle2i();
}

void setViewports(osg::Camera& peer, const Rectangle2d& plotBox, const Rectangle2d& canvas) {
    const auto outer = countedFromZero(canvas), inner = countedFromZero(plotBox);
    peer.setViewport(outer.getXMin(), outer.getYMin(), outer.getWidth(), outer.getHeight());
    // Stored by its corners, whereas the viewport above takes a width and a height.
    addUserData(peer, new InnerViewport(inner.getXMin(), inner.getYMin(), inner.getXMax(), inner.getYMax()));
}

void switchLightsOff(osg::StateSet& stateSet) {
    stateSet.setMode(GL_LIGHTING, osg::StateAttribute::OFF);
    // With no attribute to fall back on after a lit object, OpenSceneGraph would apply the light source's own
    // light again, and so place it anew in the coordinates of whatever is drawn next.
    for (unsigned number = 0; number < Camera::getMaxLights(); ++number)
        stateSet.setAttributeAndModes(new Light(number), osg::StateAttribute::OFF);
}

} // namespace

GroupPeer createCameraPeer(Camera& camera, const PeerRequest& request) {
    const int resolution = request.client.getScreenResolution();
    const Rectangle2d plotBox = convertViewportRectangle(camera.getViewportInIntegerPixels(), resolution);
    const Rectangle2d canvas = convertViewportRectangle(request.state.getViewport(), resolution);

    const osg::ref_ptr peer = new osg::Camera;
    // Keeps transforms above the camera from being combined with its matrices.
    peer->setReferenceFrame(osg::Transform::ABSOLUTE_RF);
    setMatrices(*peer, camera, fitInto(plotBox, canvas), request.state);
    setViewports(*peer, plotBox, canvas);
    if (camera.getNearFarSource() == graphics::datatype::NearFarSource::Primitives)
        peer->setComputeNearFarMode(osg::CullSettings::COMPUTE_NEAR_FAR_USING_PRIMITIVES);
    // Clears this one flag and keeps the rest; with it set, objects that cover very few pixels
    // would vanish.
    peer->setCullingMode(peer->getCullingMode() & ~osg::CullSettings::SMALL_FEATURE_CULLING);
    addUserData(*peer, new TransparencyMethod(camera.getTransparencyMethod()));

    // The server clears the colours, once for all cameras.
    peer->setClearColor({0.2f, 0.3f, 0.4f, 1.0f});
    // Depth alone is cleared, so what earlier cameras drew stays visible.
    peer->setClearMask(GL_DEPTH_BUFFER_BIT);
    switchLightsOff(*peer->getOrCreateStateSet());

    const osg::ref_ptr children = new osg::Group;
    peer->addChild(children);
    return {peer, children};
}

} // namespace kz::openscenegraph
