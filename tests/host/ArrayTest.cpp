/*
 * Checks who keeps an array's data alive, which sizes and threads are refused, and how text passes
 * between UTF-8 and UTF-16.
 */
#include "vy/Typed.h"
#include "vy/Unicode.h"

#include <gmock/gmock.h>

#include <thread>

using testing::ElementsAre;

TEST(HostArray, ASharedCopyKeepsTheDataAlive) {
    vy::ArrayPtr original = vy::makeArray<float>({1, 2, 2}, {1, 2, 3, 4});
    const vy::ArrayPtr copy(vyCreateSharedDataCopy(original.get()));
    EXPECT_EQ(vyGetData(copy.get()), vyGetData(original.get()));
    original.reset();

    EXPECT_THAT(vy::elements<float>(copy.get()), ElementsAre(1, 2, 3, 4));
    EXPECT_EQ(vyGetN(copy.get()), 4u);
    EXPECT_TRUE(vy::elements<double>(copy.get()).empty());
}

TEST(HostArray, ASizeThatOverflowsIsRefused) {
    // The product is 2 to the power of 64, which wraps to 0 in 64 bits, so an unchecked
    // multiplication would ask for no memory and succeed.
    EXPECT_THROW(vy::zeros<double>({std::size_t{1} << 32, std::size_t{1} << 32}), std::bad_alloc);
}

TEST(HostArrayDeathTest, IsDestroyedOnlyOnTheHostsThread) {
    const auto destroyElsewhere = [] { std::thread(vyDestroyArray, vyCreateLogicalScalar(true)).join(); };
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(destroyElsewhere(), "outside the host's thread");
}

TEST(Unicode, KeepsEveryPlaneAndReplacesWhatIsBroken) {
    EXPECT_EQ(vy::toUtf16("aé∑𝛑"), u"aé∑𝛑");
    EXPECT_EQ(vy::toUtf8(u"aé∑𝛑"), "aé∑𝛑");
    // Each surrogate without its partner becomes one replacement character, and the letter between
    // them stays.
    EXPECT_EQ(vy::toUtf8(std::u16string{0xD835, u'a', 0xDC00}), "\uFFFDa\uFFFD");
    // The first pair of bytes is an overlong form and the last sequence lacks its third byte; each
    // gives one replacement.
    EXPECT_EQ(vy::toUtf16("\xC0\x80-\xE2\x88"), u"\uFFFD-\uFFFD");
}
