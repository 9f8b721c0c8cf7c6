#pragma once

#include "objects/GeneratedNode.h"

namespace graphics::primitive::world::osg {

/// A block of values that is drawn as a translucent cloud. It takes any arrays: its peer checks them.
class Volume final : public GeneratedNode<Volume> {
public:
    static const char* getClassName() { return "Volume"; }
    static void defineProperties(ombix::COSClass& volumeClass);

    /// Each two doubles, the lower first: the box that the data fills.
    VANTOR_USER_PROPERTY(const vyArray*, XLim)
    VANTOR_USER_PROPERTY(const vyArray*, YLim)
    VANTOR_USER_PROPERTY(const vyArray*, ZLim)
    /// nx x ny x nz uint8.
    VANTOR_USER_PROPERTY(const vyArray*, Data)
    /// 4 x 256 uint8: the colour and opacity of each value.
    VANTOR_USER_PROPERTY(const vyArray*, TransferFunction)
};

void registerVolumeClass();

} // namespace graphics::primitive::world::osg
