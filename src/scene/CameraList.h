#pragma once

#include "services/Exceptions.h"

#include <osg/Camera>

#include <span>

namespace kz::io_utils {
class DebugLogger;
}

namespace kz::openscenegraph {

using InvalidCameraIndexException = fl::except::InternalException<"Invalid camera">;
using NodeFoundException = fl::except::InternalException<"Node already exists">;
using NodeNotFoundException = fl::except::InternalException<"Node not found">;

/// A server's cameras in drawing order, kept as the children of the scene's root. An operation that throws
/// changes nothing.
class CameraList {
public:
    /// While it lives, only one camera takes part in the drawing passes.
    class Selection {
    public:
        Selection(CameraList& list, unsigned index) : list_(list) { list.selectCamera(index); }
        ~Selection() { list_.restorePassMasks(); }
        Selection(const Selection&) = delete;
        Selection& operator=(const Selection&) = delete;

    private:
        CameraList& list_;
    };

    osg::Group& getRoot() const { return *root_; }
    unsigned getNumCameras() const { return root_->getNumChildren(); }
    osg::Camera& getCamera(unsigned index) const;
    /// True for a camera that a reorder brought in without flags.
    bool isDepthSorted(unsigned index) const;

    /// The index may equal the number of cameras.
    void insertCamera(unsigned index, osg::Camera& camera, bool depthSorted);
    void replaceCamera(osg::Camera& oldCamera, osg::Camera& newCamera, bool depthSorted);
    void removeCamera(osg::Camera& camera);
    /// The list becomes the cameras among these nodes.
    void reorderCameras(std::span<osg::Node* const> nodes);

    void selectCamera(unsigned index);
    void restorePassMasks();

    void dump(io_utils::DebugLogger& log) const;

private:
    osg::ref_ptr<osg::Group> root_ = new osg::Group;
};

} // namespace kz::openscenegraph
