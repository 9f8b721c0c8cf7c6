/*
 * Pairs requests with their answers: a token is checked out, marked ready with its data, and
 * removed when the data is retrieved. A request abandoned before its answer moves to a second map,
 * so that a late answer is recognised and dropped instead of counting as unknown.
 */
#include "client/TokenTable.h"

#include "client/ClientExceptions.h"

namespace kz::openscenegraph {

Cookie TokenTable::checkOut() try {
    return records_.try_emplace(factory_.create()).first->first;
} catch (const CookieFactoryOverflow&) {
    throw TooManyTokensException();
}

bool TokenTable::isReady(Cookie token) const {
    if (!contains(token))
        throw InvalidTokenException();
    return records_.at(token).ready;
}

bool TokenTable::acceptsAnswer(Cookie token) {
    // Must come first: an abandoned token has no record any more, so `isReady` would throw for it.
    if (abandoned_.erase(token) != 0)
        return false;
    if (isReady(token))
        throw TokenAlreadyReadyException();
    return true;
}

void TokenTable::markReady(Cookie token) {
    if (acceptsAnswer(token))
        records_.erase(token);
}

void TokenTable::markReady(Cookie token, vy::ArrayPtr data) {
    if (acceptsAnswer(token))
        records_[token] = {.data = std::move(data), .ready = true};
}

vy::ArrayPtr TokenTable::retrieve(Cookie token) {
    if (token.isValid() && !contains(token))
        return nullptr;
    if (!isReady(token))
        throw TokenNotReadyException();
    return std::move(records_.extract(token).mapped().data);
}

void TokenTable::abandon(Cookie token, CommandReceipt receipt) {
    if (const auto record = records_.extract(token); record && !record.mapped().ready)
        abandoned_.emplace(token, std::move(receipt));
    // Each call also sweeps out requests whose commands are settled, which keeps the map from
    // growing when no late answer arrives.
    std::erase_if(abandoned_, [](const auto& request) { return request.second.isSettled(); });
}

} // namespace kz::openscenegraph
