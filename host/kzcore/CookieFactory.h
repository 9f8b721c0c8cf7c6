#pragma once

#include "gui_objects/Cookie.h"
#include "services/Exceptions.h"

namespace kz {

using CookieFactoryOverflow = fl::except::InternalException<"The cookie factory has run out of cookies">;
using CookieFactoryDisabledException = fl::except::InternalException<"The cookie factory has no seed">;

/// Makes distinct positive cookies. Factories with different seeds never make the same one.
class CookieFactory {
public:
    /// Disabled until a seeded factory is assigned to it.
    CookieFactory() = default;
    explicit CookieFactory(int seed) : seed_(seed) {}

    gui_objects::Cookie create() {
        if (seed_ <= 0)
            throw CookieFactoryDisabledException();
        if (count_ == countLimit)
            throw CookieFactoryOverflow();
        return gui_objects::Cookie(std::int64_t{seed_} * (countLimit + 1) + ++count_);
    }

private:
    static constexpr std::int64_t countLimit = 0xFFFF'FFFF;

    int seed_ = 0;
    std::int64_t count_ = 0;
};

} // namespace kz
