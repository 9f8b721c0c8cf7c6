#pragma once

#include "vy/Array.h"

#include <vector>

/// Features are the named switches through which a user reaches into a module. Host's thread only.

/// The handler fills the output slots with new arrays, or leaves them null.
using svFeatureHandler = void (*)(std::span<vy::ArrayPtr> outputs, std::span<const vyArray* const> inputs);

/// The first registration of a name holds.
void svRegisterFeature(const char* name, int initialValue, svFeatureHandler handler);

/// Runs the feature's handler, whose errors reach the caller.
std::vector<vy::ArrayPtr> svCallFeature(std::string_view name, const std::vector<const vyArray*>& inputs,
                                        std::size_t numOutputs = 0);
int svGetInitialFeatureValue(std::string_view name);
