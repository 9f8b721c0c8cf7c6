#pragma once

#include "scene/Vocabulary.h"

/// Lets code outside a test framework make assertions through the one that the host's tests use.
namespace kz::test {

using AssertFunction = void (*)(bool holds, const char* description);

/// One for the whole process; a later one replaces it.
VANTOR_EXPORT void register_assert_function(AssertFunction function);
/// Ends the process when no function is registered.
VANTOR_EXPORT void assert_that(bool holds, const char* description);

} // namespace kz::test
