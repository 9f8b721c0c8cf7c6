/*
 * Checks how host arrays are copied into OSG vectors and plain numbers, how large counts are cast
 * to int, and how rectangles and points are scaled to pixels. The copy functions take a
 * destination, an array, a count and an offset, and refuse through their bool result, so the tests
 * look at that result as well as at the values. The pixel test changes static settings and puts
 * them back through a scope guard.
 */
#include "arrays/Conversions.h"

#include "arrays/ScreenSpace.h"
#include "graphics/Pixel.h"
#include "graphics/UpdateState.h"
#include "scene/ScopeExit.h"
#include "support/Reports.h"
#include "vy/Typed.h"

namespace kz::openscenegraph {
namespace {

using testing::ElementsAre;

TEST(Conversions, ColorsAreClampedByTheirClass) {
    // Each column is one colour: (0.5, -1, NaN) and (2, 0.25, 0.999). Bytes are cut off, not
    // rounded, so 0.5 * 255 = 127.5 gives 127 and 0.999 gives 254. NaN becomes 0, and the missing
    // alpha becomes 255.
    const auto doubles = vy::makeArray<double>({3, 2}, {0.5, -1, std::nan(""), 2, 0.25, 0.999});
    osg::Vec4ub bytes[2];
    ASSERT_TRUE(copyColorsToVec4ub(bytes, doubles.get(), 2, 0));
    EXPECT_THAT(bytes, ElementsAre(osg::Vec4ub(127, 0, 0, 255), osg::Vec4ub(255, 63, 254, 255)));

    osg::Vec4f color;
    ASSERT_TRUE(copyColorsToVec4f(&color, doubles.get(), 1, 1));
    EXPECT_EQ(color, osg::Vec4f(1, 0.25, 0.999, 1));
    // Integers count from 0 to 255 here: 300 is clamped to 1, -5 to 0, and 128 becomes 128 / 255.
    // A single row of four is taken as one colour.
    ASSERT_TRUE(
        copyColorsToVec4f(&color, vy::makeArray<std::int16_t>({1, 4}, {300, -5, 128, 51}).get(), 1, 0));
    EXPECT_EQ(color, osg::Vec4f(1, 0, 128 / 255.f, 51 / 255.f));

    // Signed bytes are refused as colours, but the copy of values takes them unscaled and fills w
    // with 1.
    const auto signedBytes = vy::makeArray<std::int8_t>({3, 1}, {-3, 0, 9});
    EXPECT_FALSE(copyColorsToVec4f(&color, signedBytes.get(), 1, 0));
    ASSERT_TRUE(copyValuesToVec4f(&color, signedBytes.get(), 1, 0));
    EXPECT_EQ(color, osg::Vec4f(-3, 0, 9, 1));
}

TEST(Conversions, NothingIsReadOutsideTheArray) {
    struct Case {
        std::vector<std::size_t> size;
        std::size_t count, offset;
        bool asVec4, asVec3, asScalars;
    };
    // Offset 2 with count 0 stands just at the end of two columns and passes, while offset 3 fails
    // though nothing would be read. With SIZE_MAX, offset + count would wrap round to 1, so a
    // check of the sum alone would let it through.
    const Case cases[] = {
        {{3, 2}, 2, 0, true, true, true},     {{3, 2}, 0, 2, true, true, true},
        {{3, 2}, 0, 3, false, false, false},  {{3, 2}, 2, SIZE_MAX, false, false, false},
        {{1, 3}, 1, 0, true, true, true},     {{1, 4}, 2, 0, false, false, true},
        {{4, 1}, 1, 0, true, false, true},    {{5, 2}, 1, 0, false, false, true},
        {{3, 2, 2}, 2, 0, false, true, true}, {{3, 2, 0}, 1, 0, false, false, false},
        {{0, 4}, 1, 0, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        const auto array = vy::zeros<std::uint64_t>(c.size);
        osg::Vec4f fours[2];
        osg::Vec3f threes[2];
        double scalars[2];
        EXPECT_EQ(copyValuesToVec4f(fours, array.get(), c.count, c.offset), c.asVec4);
        EXPECT_EQ(copyValuesToVec3f(threes, array.get(), c.count, c.offset), c.asVec3);
        EXPECT_EQ(copyValuesToDouble(scalars, array.get(), c.count, c.offset), c.asScalars);
    }
    float scalar = 0;
    EXPECT_FALSE(copyValuesToFloat(&scalar, nullptr, 1, 0));
    EXPECT_FALSE(copyValuesToFloat(&scalar, vy::ArrayPtr(vyCreateString("text")).get(), 1, 0));
}

TEST(Conversions, ACountTooLargeForAnIntIsReported) {
    EXPECT_EQ(checkedIntCast(2147483647), 2147483647);
    // One above the largest int gives 0 and a single report; the largest int itself passes without
    // one.
    EXPECT_EQ(checkedIntCast(2147483648), 0);
    EXPECT_THAT(::test::takeReportIds(), ElementsAre("KORVAX:vy:Error40"));
}

TEST(ScreenSpace, ConvertsOnlyForDevicePixelsAndWhileSwitchedOn) {
    const gui_objects::Rectangle2d box(1, 11, 101, 51);
    EXPECT_EQ(convertViewportRectangle(box, 192), box);

    Pixel::setPlatformPixelUnits(PixelUnits::Device);
    // Undoes both settings when the test ends, also the switch that is turned off further down, so
    // later tests start with logical pixels.
    const ScopeExit restore([] {
        Pixel::setPlatformPixelUnits(PixelUnits::Logical);
        setPixelConversionEnabled(true);
    });
    const UpdateState printing{.settings = {.screenResolution = 144}};
    // The factor is 2 and coordinates start at 1, so 1 stays and 11 becomes (11 - 1) * 2 + 1 = 21.
    EXPECT_EQ(convertViewportRectangle(box, 192), gui_objects::Rectangle2d(1, 21, 201, 101));
    EXPECT_EQ(computePixelsPerPoint(printing, 144), 2);
    // At 144 pixels per inch a point has 144 / 72 = 2 pixels, and 144 / 96 raises that to 3. With
    // the conversion off, the second factor drops out and 2 remains.
    EXPECT_EQ(computePixelsPerPoint(printing, 96), 3);

    setPixelConversionEnabled(false);
    EXPECT_EQ(convertViewportRectangle(box, 192), box);
    EXPECT_EQ(computePixelsPerPoint(printing, 96), 2);
}

} // namespace
} // namespace kz::openscenegraph
