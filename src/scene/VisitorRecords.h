#pragma once

#include "kzcore/ExceptionCollection.h"
#include "scene/UserData.h"

#include <osg/Array>
#include <osg/Matrix>
#include <osg/Viewport>

#include <string>

/// The records that a cull visitor carries: facts of the frame, and of the nodes that it is below.
namespace kz {

/// Below a clip node: its planes (a, b, c, d), which keep the points with ax + by + cz + d >= 0.
class ClipPlaneEqUserData final : public Record<3> {
public:
    ClipPlaneEqUserData(const osg::Vec4Array* clipSpacePlanes, const osg::Vec4Array* localPlanes,
                        const osg::Matrixd& worldMatrix)
        : clipSpacePlanes_(clipSpacePlanes), localPlanes_(localPlanes), worldMatrix_(worldMatrix) {}

    const osg::Vec4Array* getClipSpacePlanes() const { return clipSpacePlanes_.get(); }
    const osg::Vec4Array* getLocalPlanes() const { return localPlanes_.get(); }
    const osg::Matrixd& getWorldMatrix() const { return worldMatrix_; }

private:
    osg::ref_ptr<const osg::Vec4Array> clipSpacePlanes_;
    osg::ref_ptr<const osg::Vec4Array> localPlanes_;
    osg::Matrixd worldMatrix_;
};

/// Below a scissor node: its rectangle in the pixels being drawn, after scale, tile and flip.
class ScissorRectangleUserData final : public Record<4> {
public:
    ScissorRectangleUserData(double left, double bottom, double w, double h)
        : x(left), y(bottom), width(w), height(h) {}
    const double x, y, width, height;
};

class FlipYUserData final : public Record<9> {
public:
    explicit FlipYUserData(bool flipY) : flipY_(flipY) {}
    bool isFlipY() const { return flipY_; }

private:
    bool flipY_;
};

/// Only while a picture is drawn in tiles: the tile's place in the picture.
class TileViewportUserData final : public Record<10> {
public:
    explicit TileViewportUserData(const osg::Viewport* viewport) : viewport_(viewport) {}
    const osg::Viewport& getTileViewport() const { return *viewport_; }

private:
    osg::ref_ptr<const osg::Viewport> viewport_;
};

/// Absent when the scene is painted.
class GLVersionInfo final : public Record<11> {
public:
    GLVersionInfo(float version, std::string vendor) : version_(version), vendor_(std::move(vendor)) {}
    float getGLVersion() const { return version_; }
    const std::string& getVendor() const { return vendor_; }

private:
    float version_;
    std::string vendor_;
};

class GraphicsSmoothingMode final : public Record<14> {
public:
    explicit GraphicsSmoothingMode(int numSamples) : on_(numSamples > 1) {}
    bool isSmoothingOn() const { return on_; }

private:
    bool on_;
};

/// Where a drawable leaves what it cannot draw. Only a frame has one, and it outlives its cull; the painter
/// reports on its own.
class ExceptionCollectionUserData final : public Record<16> {
public:
    explicit ExceptionCollectionUserData(renderer::ExceptionCollection& exceptions)
        : exceptions_(exceptions) {}
    renderer::ExceptionCollection& getExceptions() const { return exceptions_; }

private:
    renderer::ExceptionCollection& exceptions_;
};

/// Pixels of the picture for each pixel of the canvas: the first for x, the second for y and for line widths.
class PixelScaleUserData final : public Record<15> {
public:
    PixelScaleUserData(double first, double second) : first_(first), second_(second) {}
    double getFirstScale() const { return first_; }
    double getSecondScale() const { return second_; }

private:
    double first_;
    double second_;
};

/// False without a record.
inline bool isFlipY(const osg::NodeVisitor& visitor) {
    const auto record = findUserData<FlipYUserData>(visitor);
    return record && record->isFlipY();
}

/// (1, 1) without a record.
inline osg::Vec2d getPixelScale(const osg::NodeVisitor& visitor) {
    const auto record = findUserData<PixelScaleUserData>(visitor);
    return record ? osg::Vec2d(record->getFirstScale(), record->getSecondScale()) : osg::Vec2d(1, 1);
}

} // namespace kz
