/*
 * Lists the properties of the volume class and registers it with the package. No checker is passed
 * for any of them, unlike the colour of `ModelFile`, so arrays are not checked here.
 */
#include "objects/Volume.h"

namespace graphics::primitive::world::osg {

void Volume::defineProperties(ombix::COSClass& volumeClass) {
    kzutils::addUserProperty(volumeClass, "XLim", &Volume::XLim_);
    kzutils::addUserProperty(volumeClass, "YLim", &Volume::YLim_);
    kzutils::addUserProperty(volumeClass, "ZLim", &Volume::ZLim_);
    kzutils::addUserProperty(volumeClass, "Data", &Volume::Data_);
    kzutils::addUserProperty(volumeClass, "TransferFunction", &Volume::TransferFunction_);
}

void registerVolumeClass() {
    getPackage().addClass(std::make_unique<Volume::COSInfo>());
}

} // namespace graphics::primitive::world::osg
