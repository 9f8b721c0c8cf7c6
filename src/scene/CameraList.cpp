/*
 * Edits the children of one root group, where a camera's index is its child position. Inserting or
 * replacing a camera attaches a CameraFlags record of its depth sorting and of whether its node
 * mask had pass bits. Selecting and restoring switch those bits, and consult the record before
 * giving them back.
 */
#include "scene/CameraList.h"

#include "kzcore/DebugLogger.h"
#include "scene/Layers.h"
#include "scene/NodeRecords.h"
#include "scene/ParentLinks.h"

namespace kz::openscenegraph {
namespace {

osg::ref_ptr<CameraFlags> getCameraFlags(const osg::Camera& camera) {
    return findUserData<CameraFlags>(camera);
}

// Records the mask as it is at this call; a single pass bit is enough to count as taking part.
void attachFlags(osg::Camera& camera, bool depthSorted) {
    addUserData(camera, new CameraFlags(depthSorted, (camera.getNodeMask() & RenderPass::AllLayers) != 0));
}

/// A camera that came without the drawing passes never gets them.
void admitToPasses(osg::Camera& camera, bool admitted) {
    const auto flags = getCameraFlags(camera);
    const unsigned others = camera.getNodeMask() & ~RenderPass::AllLayers;
    // A camera without flags counts as taking part. The pass bits go on or off together, and the
    // other bits stay.
    camera.setNodeMask(admitted && (!flags || flags->isInRenderPasses()) ? others | RenderPass::AllLayers
                                                                         : others);
}

} // namespace

osg::Camera& CameraList::getCamera(unsigned index) const {
    if (index >= getNumCameras())
        throw InvalidCameraIndexException();
    // Relies on every child being a camera, so whatever is put into the root must be one.
    return *root_->getChild(index)->asCamera();
}

bool CameraList::isDepthSorted(unsigned index) const {
    const auto flags = getCameraFlags(getCamera(index));
    return !flags || flags->isDepthSorted();
}

void CameraList::insertCamera(unsigned index, osg::Camera& camera, bool depthSorted) {
    // With three cameras, 3 appends and 4 throws.
    if (index > getNumCameras())
        throw InvalidCameraIndexException();
    attachFlags(camera, depthSorted);
    root_->insertChild(index, readyForParent(camera));
}

void CameraList::replaceCamera(osg::Camera& oldCamera, osg::Camera& newCamera, bool depthSorted) {
    // Replacing a camera by itself ends here too, since it is already a child.
    if (root_->containsNode(&newCamera))
        throw NodeFoundException();
    if (!root_->containsNode(&oldCamera))
        throw NodeNotFoundException();
    attachFlags(newCamera, depthSorted);
    root_->replaceChild(&oldCamera, readyForParent(newCamera));
}

void CameraList::removeCamera(osg::Camera& camera) {
    if (!root_->removeChild(&camera))
        throw NodeNotFoundException();
}

void CameraList::reorderCameras(std::span<osg::Node* const> nodes) {
    // These references keep the cameras alive when the root, perhaps their last owner, lets go of
    // them.
    std::vector<osg::ref_ptr<osg::Node>> cameras;
    for (osg::Node* node : nodes)
        if (node && node->asCamera())
            cameras.emplace_back(readyForParent(*node));
    root_->removeChildren(0, root_->getNumChildren());
    for (const auto& camera : cameras)
        root_->addChild(camera);
}

void CameraList::selectCamera(unsigned index) {
    // Looked up first, so that a bad index throws before a mask changes.
    osg::Camera& selected = getCamera(index);
    for (unsigned i = 0; i < getNumCameras(); ++i)
        admitToPasses(getCamera(i), &getCamera(i) == &selected);
}

void CameraList::restorePassMasks() {
    for (unsigned i = 0; i < getNumCameras(); ++i)
        admitToPasses(getCamera(i), true);
}

void CameraList::dump(io_utils::DebugLogger& log) const {
    if (!log.enabled())
        return;
    log.writeLine("cameras");
    for (unsigned i = 0; i < getNumCameras(); ++i)
        log.writeLine("camera = ", &getCamera(i), ", depth_sort = ", isDepthSorted(i));
    log.writeLine("root = ", root_.get());
}

} // namespace kz::openscenegraph
