/*
 * Changes the server's camera list at a client's request. Nodes arrive as plain `osg::Node`
 * pointers, so a node must prove to be a camera before the list receives it. A bad node or index
 * in an insertion or replacement is answered with an exception event, while a removal that does
 * not apply passes in silence.
 */
#include "scene/RenderingExceptions.h"
#include "server/ServerImpl.h"

namespace kz::openscenegraph {
namespace {

// Null and a node of another type both give null, so one test covers the two.
osg::Camera* asCamera(osg::Node* node) {
    return node ? node->asCamera() : nullptr;
}

void refuseCamera(OsgSceneServer::Impl& impl) {
    // Names no client, so the event goes to the primary one, whoever asked for the change.
    impl.logs.cameras.writeLine("Invalid Camera");
    impl.sendException(BadCameraException());
}

} // namespace

void OsgSceneServer::insertCamera(int, osg::Node* node, unsigned index, bool depthSorted) {
    impl_->logs.server.writeLine("insertCamera");
    impl_->logs.cameras.writeLine("insertCamera(", node, ", ", index, ", ", depthSorted, ")");
    if (!asCamera(node))
        return impl_->sendException(BadCameraException());
    try {
        impl_->cameras.insertCamera(index, *asCamera(node), depthSorted);
    } catch (const InvalidCameraIndexException&) {
        refuseCamera(*impl_);
    }
}

void OsgSceneServer::replaceCamera(int, osg::Node* oldNode, osg::Node* newNode, bool depthSorted) {
    impl_->logs.server.writeLine("replaceCamera");
    impl_->logs.cameras.writeLine("replaceCamera(", oldNode, ", ", newNode, ", ", depthSorted, ")");
    if (asCamera(oldNode) && asCamera(newNode))
        impl_->cameras.replaceCamera(*asCamera(oldNode), *asCamera(newNode), depthSorted);
    else
        refuseCamera(*impl_);
}

void OsgSceneServer::removeCamera(int, osg::Node* node) {
    impl_->logs.server.writeLine("removeCamera");
    // The list is asked to remove only a node that is still under its root.
    impl_->logs.cameras.writeLine("removeCamera(", node, ")");
    // A camera that was replaced, or never inserted, is destroyed this way too.
    if (asCamera(node) && impl_->cameras.getRoot().containsNode(node))
        impl_->cameras.removeCamera(*asCamera(node));
}

void OsgSceneServer::reorderCameras(int, const std::vector<osg::Node*>& nodes) {
    io_utils::DebugLogger& log = impl_->logs.cameras;
    impl_->logs.server.writeLine("reorderCameras");
    // Tested first so that the loop over the nodes costs nothing while the log is off.
    if (log.enabled()) {
        auto line = log.str();
        line << "reorderCameras( ";
        for (const osg::Node* node : nodes)
            line << node << " ";
        line << ")\n";
    }
    try {
        impl_->cameras.reorderCameras(nodes);
    } catch (...) {
        // Only memory can run out here, and that must not pass for a reorder that worked.
        log.writeLine("Hey!", ")");
        throw;
    }
}

} // namespace kz::openscenegraph
