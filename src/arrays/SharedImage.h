#pragma once

#include "arrays/HostArrayRelease.h"

#include <osg/Image>

namespace kz::openscenegraph {

/// An RGBA image whose pixels are a host array's. May die on any thread.
class SharedImage final : public osg::Image {
public:
    /// Takes uint8, 4 x width or 4 x width x height and not empty; throws a
    /// `gui_objects::InvalidArrayException` for anything else.
    explicit SharedImage(const vyArray* array);

private:
    HeldHostArray host_;
};

} // namespace kz::openscenegraph
