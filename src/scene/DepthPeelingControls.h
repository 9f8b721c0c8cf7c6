#pragma once

#include <atomic>
#include <mutex>
#include <optional>

namespace osg {
class Matrixd;
}

namespace kz::openscenegraph {

/// The process-wide settings of depth peeling. The host's features write them while rendering threads read.
class DepthPeelingControls {
public:
    static constexpr int maxLayers = 49;

    static DepthPeelingControls& instance();

    int getNumLayers() const { return numLayers_; }
    /// False, and no change, for a count outside 1 to `maxLayers`.
    bool setNumLayers(int count);
    /// Shows the layers side by side instead of blending them.
    bool getShowAllLayers() const { return showAllLayers_; }
    void setShowAllLayers(bool on) { showAllLayers_ = on; }
    /// The least depth between two layers, in units of 2^-24.
    int getLayerOffset() const { return layerOffset_; }
    void setLayerOffset(int offset) { layerOffset_ = offset; }

    /// The largest slope factor in the polygon offset of a conditioned face.
    static constexpr double getPolygonOffsetFactor() { return 0.4; }
    /// Holds the depths of the layer before.
    static constexpr int getTextureUnit() { return 1; }
    /// Brings a text in front of its own box.
    static constexpr double getTextDepthOffset() { return 0.00015; }

    /// The context must be current. The answer for the context last asked about is remembered.
    bool isDepthPeelingUsable(unsigned contextId);
    /// That remembered answer; false before any.
    bool getHWSupportsTransparency() const;

    /// Makes eye coordinates under this projection address the depths of the layer before, until popped.
    void pushDepthTextureMatrix(const osg::Matrixd& projection) const;
    void popDepthTextureMatrix() const;

private:
    std::atomic<int> numLayers_ = 6;
    std::atomic<bool> showAllLayers_ = false;
    std::atomic<int> layerOffset_ = 1000;

    mutable std::mutex usabilityMutex_;
    std::optional<unsigned> testedContext_;
    bool usable_ = false;
};

/// The texture matrix that takes eye coordinates to the texels and depths of a depth texture, moved nearer
/// by the layer offset.
osg::Matrixd makeDepthTextureMatrix(const osg::Matrixd& projection, int layerOffset);

/// Makes a texture unit active and gives the one that was; nothing when OpenGL has only one.
std::optional<unsigned> selectTextureUnit(unsigned unit);

} // namespace kz::openscenegraph
