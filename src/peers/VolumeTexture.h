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
/// loads them: at the data's size, or averaged down to the largest size that the context holds. May die on
/// any thread.
class VolumeTexture final : public osg::Texture3D {
public:
    using Size = std::array<int, 3>;

    /// Takes data that `checkVolumeData` passes. A bad transfer function gives way to the default one, with a
    /// warning. Host's thread.
    VolumeTexture(const vyArray* data, const vyArray* transferFunction);

    const Size& getDataSize() const { return dataSize_; }
    /// The size at which the context takes the texels, all zeros when it has no room even for one. Decided at
    /// the first call for each context: on the rendering thread, with the context current.
    const Size& fit(const osg::State& state) const;
    /// Whether the texels went into the context.
    bool isLoaded(unsigned contextId) const { return fits_[contextId].loaded; }

private:
    class Builder;

    struct Fit {
        bool decided = false;
        bool loaded = false;
        Size size{};
    };

    HeldHostArray data_;
    Size dataSize_;
    std::array<osg::Vec4ub, 256> colors_;
    mutable osg::buffered_object<Fit> fits_;
};

} // namespace kz::openscenegraph
