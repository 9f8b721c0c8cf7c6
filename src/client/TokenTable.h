#pragma once

#include "kzcore/Command.h"
#include "kzcore/CookieFactory.h"
#include "scene/Vocabulary.h"
#include "vy/Array.h"

#include <map>

namespace kz::openscenegraph {

/// The open requests of one client, by the token that pairs each with its answer. Host's thread only.
///
/// A token that is not in the table is thrown as `InvalidTokenException`, unless a comment says otherwise.
class TokenTable {
public:
    /// Throws `TooManyTokensException` when no token is left.
    Cookie checkOut();
    bool contains(Cookie token) const { return records_.contains(token); }
    bool isReady(Cookie token) const;

    /// An answer without data closes its request at once. A second answer is thrown as
    /// `TokenAlreadyReadyException`.
    void markReady(Cookie token);
    void markReady(Cookie token, vy::ArrayPtr data);

    /// Closes the request, or throws `TokenNotReadyException`. Null for a valid token that is not in the
    /// table.
    vy::ArrayPtr retrieve(Cookie token);
    /// Closes the request if it is still open. An answer that its command has yet to give will be dropped.
    void abandon(Cookie token, CommandReceipt receipt);

private:
    struct TokenRecord {
        vy::ArrayPtr data;
        bool ready = false;
    };

    /// False for the answer to an abandoned request.
    bool acceptsAnswer(Cookie token);

    static constexpr int seed = 7;

    CookieFactory factory_{seed};
    std::map<Cookie, TokenRecord> records_;
    std::map<Cookie, CommandReceipt> abandoned_;
};

} // namespace kz::openscenegraph
