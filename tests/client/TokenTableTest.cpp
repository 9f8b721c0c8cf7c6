/*
 * Takes tokens from check-out through their one answer to its retrieval, and checks what a
 * TokenTable refuses along the way.
 */
#include "client/TokenTable.h"

#include "client/ClientExceptions.h"

#include <gmock/gmock.h>

namespace {

using namespace kz::openscenegraph;

TEST(TokenTable, EachTokenTakesOneAnswerAndGivesItOnce) {
    TokenTable table;
    const Cookie token = table.checkOut(), unclaimed = table.checkOut();
    EXPECT_THROW(table.retrieve(token), TokenNotReadyException);

    table.markReady(token, vy::ArrayPtr(vyCreateString("first")));
    table.markReady(unclaimed, vy::ArrayPtr(vyCreateString("freed with the table")));
    EXPECT_THROW(table.markReady(token, vy::ArrayPtr(vyCreateString("second"))), TokenAlreadyReadyException);
    EXPECT_THROW(table.markReady(token), TokenAlreadyReadyException);
    EXPECT_EQ(vyArrayToStdString(table.retrieve(token).get()), "first");

    // A spent token yields null instead of throwing, yet takes no new answer. A null token throws.
    EXPECT_FALSE(table.retrieve(token));
    EXPECT_THROW(table.markReady(token), InvalidTokenException);
    EXPECT_THROW(table.retrieve(Cookie()), InvalidTokenException);
}

} // namespace
