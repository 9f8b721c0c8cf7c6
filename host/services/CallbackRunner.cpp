/*
 * Calls a function at once and hands a `std::exception` that leaves it to `reportError`.
 */
#include "services/CallbackRunner.h"

#include "services/Reports.h"

void drawaux::callbackHandler(const std::function<void()>& callback) {
    try {
        callback();
    } catch (const std::exception& error) {
        services::reportError(error);
    }
}
