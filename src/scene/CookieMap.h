#pragma once

#include "kzcore/Exceptions.h"
#include "scene/Vocabulary.h"

#include <map>

namespace kz::openscenegraph {

constexpr bool isValidCookie(Cookie cookie) {
    return cookie.isValid();
}

/// Values by cookie, in ascending order. A cookie that is invalid, present already or missing is thrown as
/// the host's exception for that, and the map stays as it was.
template <class Value, bool (*isAcceptable)(Cookie) = isValidCookie>
class CookieMap {
public:
    void insert(Cookie cookie, Value value) {
        if (!entries_.try_emplace(checked(cookie), std::move(value)).second)
            throw DuplicateCookieException();
    }

    Value& at(Cookie cookie) {
        if (Value* value = find(cookie))
            return *value;
        throw CookieNotFoundException();
    }

    /// Null for a missing cookie.
    Value* find(Cookie cookie) {
        const auto found = entries_.find(checked(cookie));
        return found != entries_.end() ? &found->second : nullptr;
    }

    void erase(Cookie cookie) {
        if (entries_.erase(checked(cookie)) == 0)
            throw CookieNotFoundException();
    }

    std::size_t size() const { return entries_.size(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    static Cookie checked(Cookie cookie) {
        if (!isAcceptable(cookie))
            throw InvalidCookieException();
        return cookie;
    }

    std::map<Cookie, Value> entries_;
};

} // namespace kz::openscenegraph
