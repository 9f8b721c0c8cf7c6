/*
 * Connects the host's feature switches to OpenSceneGraph's notify level and to the one
 * `DepthPeelingControls` instance. Each handler gets the host's outputs and inputs. The warning
 * level can be set, read or both in one call; three of the depth peeling switches only take a
 * value, and the last only gives one.
 */
#include "module/Features.h"

#include "scene/DepthPeelingControls.h"
#include "services/Features.h"
#include "services/Reports.h"

#include <osg/Notify>

#include <algorithm>
#include <array>
#include <iostream>

namespace kz::openscenegraph {
namespace {

using Outputs = std::span<vy::ArrayPtr>;
using Inputs = std::span<const vyArray* const>;

/// By `osg::NotifySeverity`.
constexpr std::array<std::string_view, 7> levelNames = {"always", "fatal",      "warn",    "notice",
                                                        "info",   "debug_info", "debug_fp"};

class MyNotifyHandler : public osg::NotifyHandler {
public:
    void notify(osg::NotifySeverity, const char* message) override {
        if (*message) // a change of severity flushes the stream, empty or not
            std::cout << "OSG Error: " << message << std::endl;
    }
};

[[noreturn]] void raiseFeatureError() {
    matrix::detail::do_legacy_vy_error(
        fl::except::Exception<fl::except::Key<"KORVAX:KZ2", "InvalidOSGWarningLevel">>());
}

// The check must come first, since `inputs[0]` exists only when there is an input.
// `raiseFeatureError` does not return.
int onlyInteger(Inputs inputs) {
    if (inputs.size() != 1)
        raiseFeatureError();
    return vyGetScalarInt(inputs[0]);
}

void setNotifyLevel(const vyArray* name) {
    if (!name || vyGetClassID(name) != vyCHAR_CLASS)
        raiseFeatureError();
    osg::setNotifyHandler(new MyNotifyHandler);
    // The name must match in full and in lower case: "warn" is found, "Warn" is not and raises the
    // error with the level unchanged.
    const auto* found = std::ranges::find(levelNames, vyArrayToStdString(name));
    if (found == levelNames.end())
        raiseFeatureError();
    // The position in the table is the severity, so the names must keep their order: "info" is at
    // 4, which is `osg::INFO`.
    osg::setNotifyLevel(osg::NotifySeverity(found - levelNames.begin()));
}

// Sets before it reads, so a call with both an input and an output returns the new level.
void handleWarningLevel(Outputs outputs, Inputs inputs) {
    if (inputs.size() == 1)
        setNotifyLevel(inputs[0]);
    if (outputs.size() == 1) {
        const std::size_t level = osg::getNotifyLevel();
        outputs[0].reset(vyCreateString(level < levelNames.size() ? levelNames[level] : ""));
    }
}

DepthPeelingControls& controls() {
    return DepthPeelingControls::instance();
}

} // namespace

void registerFeatures() {
    svRegisterFeature("OpenSceneGraphWarningLevel", 0, handleWarningLevel);
    svRegisterFeature("DepthPeelingNumLayers", controls().getNumLayers(),
                      [](Outputs, Inputs inputs) { controls().setNumLayers(onlyInteger(inputs)); });
    svRegisterFeature("DepthPeelingShowAllLayers", controls().getShowAllLayers(),
                      [](Outputs, Inputs inputs) { controls().setShowAllLayers(onlyInteger(inputs) != 0); });
    svRegisterFeature("DepthPeelingLayerOffset", controls().getLayerOffset(),
                      [](Outputs, Inputs inputs) { controls().setLayerOffset(onlyInteger(inputs)); });
    // Inputs are ignored here, so the host can ask for this value but not change it.
    svRegisterFeature("DepthPeelingHWSupportsTransparency", controls().getHWSupportsTransparency(),
                      [](Outputs outputs, Inputs) {
                          if (!outputs.empty())
                              outputs[0].reset(vyCreateLogicalScalar(controls().getHWSupportsTransparency()));
                      });
}

} // namespace kz::openscenegraph
