#include "lines_text/text/ContextTextures.h"
#include "scene/SharedPrograms.h"
#include "server/OsgCommandExecutionContext.h"
#include "server/ServerImpl.h"

#include <osg/ContextData>
#include <osg/GLObjects>

namespace kz::openscenegraph {
namespace {

/// Reaches the peers that are registered but not, at the moment, in the scene.
class DetachedPeerReleaser : public DumpStateVisitor {
public:
    explicit DetachedPeerReleaser(osg::State& state) : state_(state) {}

private:
    void visitPeer(Cookie, osg::Node* top, osg::Node*) override {
        if (top && top->getNumParents() == 0)
            top->releaseGLObjects(&state_);
    }

    osg::State& state_;
};

/// Drops what is remembered of a context, without a call to OpenGL.
void forgetContext(unsigned contextId) {
    forgetContextTextures(contextId);
    osg::getOrCreateContextData(contextId); // discarding crashes for an id that has none
    osg::discardAllGLObjects(contextId);
    osg::GLExtensions::Set(contextId, nullptr);
}

/// A new `osg::State` takes for granted that OpenGL is as it was at the start.
void returnToDefaults(osg::State& state) {
    if (!state.getCurrentVertexArrayState())
        return; // nothing has been drawn
    state.popAllStateSets();
    state.apply();
    state.disableAllVertexArrays();
    state.unbindVertexBufferObject();
    state.unbindElementBufferObject();
    state.setActiveTextureUnit(0);
    state.setClientActiveTextureUnit(0);
}

} // namespace

void OsgSceneServer::Impl::releaseGLObjects() {
    if (!contextId)
        return;
    sceneView->releaseAllGLObjects();
    depthPeeler.releaseGLObjects();
    DetachedPeerReleaser releaser(*sceneView->getState());
    server.acceptServerStateVisitor(releaser);
    releaseSharedPrograms(*sceneView->getState());
}

void OsgSceneServer::restartOSG(unsigned contextId, bool force) {
    io_utils::DebugLogger drawingLog = impl_->logs.openLog(DebugChannel::Drawing);
    for (auto* log : {&impl_->logs.server, &drawingLog})
        log->writeLine("restartOSG: contextId = ", contextId, "  force: ", force);

    osgUtil::SceneView& view = *impl_->sceneView;
    const std::optional<unsigned> formerId = impl_->contextId;
    if (!force)
        returnToDefaults(*view.getState());
    impl_->releaseGLObjects();

    if (force) {
        forgetContext(formerId.value_or(contextId));
        forgetContext(contextId);
    } else if (formerId) {
        deleteContextTextures(*formerId);
        view.flushAllDeletedGLObjects();
    }

    // Resetting the old state instead would leave it drawing nothing.
    view.setState(new osg::State);
    view.getState()->setContextID(contextId);
    impl_->contextId = contextId;
    impl_->verifyContext = true;

    impl_->reportOpenGLErrors();
    impl_->sendLog(DebugChannel::Drawing, drawingLog);
}

} // namespace kz::openscenegraph
