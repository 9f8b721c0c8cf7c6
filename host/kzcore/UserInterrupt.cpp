/*
 * Defines the one pending flag that triggers in every thread share.
 */
#include "kzcore/UserInterrupt.h"

std::atomic<bool> kz::UserInterruptTrigger::pending_;
