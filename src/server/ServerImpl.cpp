/*
 * Builds the scene view with its default state and carries the server's reports to its clients.
 * Errors take two ways: some are sent at once as events, while others are collected during a
 * traversal and sent together afterwards. Drawing and painting share these functions and the state
 * behind them.
 */
#include "server/ServerImpl.h"

#include "kzcore/CoreEvents.h"
#include "scene/RenderingExceptions.h"

#include <osg/ClipPlane>
#include <osg/Depth>
#include <osg/Material>

#include <utility>

namespace kz::openscenegraph {
namespace {

// OpenGL promises at least eight lights and six clip planes, so these modes exist in any context
// with the fixed pipeline.
constexpr int numLights = 8;
constexpr int numClipPlanes = 6;

void setDefaultState(osg::StateSet& stateSet) {
    for (const GLenum mode : {GL_LIGHTING, GL_SCISSOR_TEST, GL_CULL_FACE})
        stateSet.setMode(mode, osg::StateAttribute::OFF);
    // Colour material belongs to the material, which switches it: the state set refuses the mode.
    const osg::ref_ptr material = new osg::Material;
    material->setColorMode(osg::Material::OFF);
    stateSet.setAttribute(material);
    // With `LEQUAL` a fragment at the same depth as an earlier one replaces it. This call also
    // turns the depth test on, but drawing in one pass sets that mode anew for each camera.
    stateSet.setAttributeAndModes(new osg::Depth(osg::Depth::LEQUAL, 0.0, 1.0, true));
    for (int i = 0; i < numLights; ++i)
        stateSet.setMode(GL_LIGHT0 + i, osg::StateAttribute::OFF);
    for (int i = 0; i < numClipPlanes; ++i)
        stateSet.setMode(GL_CLIP_PLANE0 + i, osg::StateAttribute::OFF);
}

osg::ref_ptr<osgUtil::SceneView> createSceneView(osg::Group& root) {
    osg::ref_ptr view = new osgUtil::SceneView;
    view->setDefaults(osgUtil::SceneView::HEADLIGHT);

    // The root camera only carries the real ones. The server clears for all of them, once a frame.
    const osg::ref_ptr camera = new osg::Camera;
    camera->setReferenceFrame(osg::Transform::ABSOLUTE_RF);
    camera->setClearMask(0);
    view->setCamera(camera);

    view->setSceneData(&root);
    view->setClearColor({0.8f, 0.8f, 0.8f, 1.0f});
    // Has to follow `setDefaults`, whose headlight turns lighting on in this same state set.
    setDefaultState(*view->getGlobalStateSet());
    // Small feature culling would drop things that cover only a few pixels, such as a lone point.
    view->setCullingMode(view->getCullingMode() & ~osg::CullSettings::SMALL_FEATURE_CULLING);
    return view;
}

std::string describeOpenGLError(GLenum error) {
    switch (error) {
    case GL_INVALID_ENUM: return "GLenum argument out of range";
    case GL_INVALID_VALUE: return "Numeric argument out of range";
    case GL_INVALID_OPERATION: return "Operation illegal in current state";
    case GL_STACK_OVERFLOW: return "Command would cause a stack overflow";
    case GL_STACK_UNDERFLOW: return "Command would cause a stack underflow";
    case GL_OUT_OF_MEMORY: return "Not enough memory left to execute command";
    // Other codes appear as decimal numbers: `GL_INVALID_FRAMEBUFFER_OPERATION`, 0x0506, gives
    // "1286".
    default: return std::to_string(error);
    }
}

} // namespace

// The view is built on the root of `cameras`, which must therefore stay declared before
// `sceneView`.
OsgSceneServer::Impl::Impl(OsgSceneServer& owner, gui_objects::scene_server::SceneServerProxy& ownersProxy)
    : server(owner), proxy(ownersProxy), sceneView(createSceneView(cameras.getRoot())) {}

void OsgSceneServer::Impl::sendException(const RenderingException& exception, int clientId) {
    server.sendEventToClient(clientId, std::make_unique<ExceptionEvent>(exception));
}

void OsgSceneServer::Impl::sendCollectedExceptions() {
    if (collectedExceptions.empty())
        return;
    try {
        std::vector<std::unique_ptr<Event>> events;
        // The exchange empties the collection before the first event is made, so a failure halfway
        // does not send the same exceptions again with the next frame.
        for (RenderingException& exception : std::exchange(collectedExceptions, {}))
            events.push_back(std::make_unique<ExceptionEvent>(std::move(exception)));
        server.sendEventToClient(primaryClientId, std::make_unique<CompositeEvent>(std::move(events)));
    } catch (...) {
        // The client learns that a report was lost, and the caller still gets the original
        // exception.
        sendException(BadExceptionException());
        throw;
    }
}

void OsgSceneServer::Impl::reportOpenGLErrors() {
    constexpr int maxReports = 10;
    // Without a current context `glGetError` may return an error on each call, and the loop would
    // not end without a bound.
    for (int count = 0; count < maxReports; ++count) {
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR)
            return;
        sendException(OpenGLException("OpenGL error: " + describeOpenGLError(error)));
    }
}

void OsgSceneServer::Impl::update() {
    const RenderTimings::Scope timed(timings, RenderTimings::Update);
    sceneView->update();
}

void OsgSceneServer::Impl::sendLog(DebugChannel channel, const io_utils::DebugLogger& log) {
    sendDebugLog(server, primaryClientId, channel, log);
}

} // namespace kz::openscenegraph
