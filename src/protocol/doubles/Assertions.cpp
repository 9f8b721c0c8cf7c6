/*
 * One static pointer links the two functions: registration has to come before the first assertion,
 * and registering null brings back the state in which an assertion exits.
 */
#include "protocol/doubles/Assertions.h"

#include <cstdlib>
#include <iostream>

namespace kz::test {
namespace {

AssertFunction assertFunction = nullptr;

} // namespace

void register_assert_function(AssertFunction function) {
    assertFunction = function;
}

void assert_that(bool holds, const char* description) {
    if (!assertFunction) {
        std::cerr << "register_assert_function was not called in lotcheck setup.\n";
        std::exit(EXIT_FAILURE);
    }
    assertFunction(holds, description);
}

} // namespace kz::test
