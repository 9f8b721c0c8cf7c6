#pragma once

#include "arrays/HostArrayRelease.h"

#include <osg/Texture3D>
#include <osg/buffered_value>

#include <array>

namespace kz::openscenegraph {

/// The most values that volume data has in each direction.
inline constexpr std::size_t maxVolumeSize = 1024;

/// Throws the host's array exceptions unless the data is a block of bytes, up to `maxVolumeSize` in each
/// direction.
void checkVolumeData(const vyArray* data);

/// The colours that a transfer function gives a volume's data, each multiplied by its opacity, so that
/// neither filtering nor blending darkens them. It holds the data and makes its texels only when a context
/// loads them. May die on any thread.
class VolumeTexture final : public osg::Texture3D {
public:
    using Size = std::array<int, 3>;

    /// Takes data that `checkVolumeData` passes. A bad transfer function gives way to the default one, with a
    /// warning. Host's thread.
    VolumeTexture(const vyArray* data, const vyArray* transferFunction);

    /// Whether the texels went into the context.
    bool isLoaded(unsigned contextId) const { return loaded_[contextId] != 0; }

private:
    class Builder;

    HeldHostArray data_;
    Size dataSize_;
    std::array<osg::Vec4ub, 256> colors_;
    mutable osg::buffered_value<int> loaded_; ///< a flag for each context
};

} // namespace kz::openscenegraph
