/*
 * Maps each feature's name to its initial value and handler. Registration fills the table, and
 * both lookups go through `findFeature`, which throws for an unknown name.
 */
#include "services/Features.h"

#include "services/Exceptions.h"

#include <map>

namespace {

struct Feature {
    int initialValue;
    svFeatureHandler handler;
};

std::map<std::string, Feature, std::less<>> features;

const Feature& findFeature(std::string_view name) {
    const auto found = features.find(name);
    if (found == features.end())
        throw fl::except::Exception<fl::except::Key<"KORVAX:services", "UnknownFeature">>(name);
    return found->second;
}

} // namespace

void svRegisterFeature(const char* name, int initialValue, svFeatureHandler handler) {
    // A later registration of the same name is dropped without an error, its value and handler
    // included.
    features.try_emplace(name, Feature{initialValue, handler});
}

std::vector<vy::ArrayPtr> svCallFeature(std::string_view name, const std::vector<const vyArray*>& inputs,
                                        std::size_t numOutputs) {
    // All slots exist, as nulls, before the handler runs. With `numOutputs` 0 the handler gets an
    // empty span, so it must check the size before it writes.
    std::vector<vy::ArrayPtr> outputs(numOutputs);
    findFeature(name).handler(outputs, inputs);
    return outputs;
}

int svGetInitialFeatureValue(std::string_view name) {
    return findFeature(name).initialValue;
}
