/*
 * Compares and measures pictures pixel by pixel. All comparisons within a tolerance rest on
 * colorDistance, which leaves alpha out. picturesAgree adds a search of the neighbourhood through
 * hasMatchNear and, on failure, writes both pictures to files named after the running test.
 */
#include "support/Pictures.h"

#include "cairo/Png.h"

#include <algorithm>

// GoogleTest finds this through the namespace of Color4b, so it must stay there. The unary plus
// prints the components as numbers instead of characters.
void gui_objects::PrintTo(Color4b color, std::ostream* out) {
    *out << '(' << +color.red << ", " << +color.green << ", " << +color.blue << ", " << +color.alpha << ')';
}

namespace test {
namespace {

using gui_objects::Color4b;
using gui_objects::Image;

bool hasMatchNear(const Image& image, int x, int y, Color4b color, const Likeness& likeness) {
    // The square is cut off at the picture's borders. With a reach of 0 it is the pixel (x, y)
    // alone.
    for (int j = std::max(y - likeness.reach, 0); j <= std::min(y + likeness.reach, image.getHeight() - 1);
         ++j)
        for (int i = std::max(x - likeness.reach, 0); i <= std::min(x + likeness.reach, image.getWidth() - 1);
             ++i)
            if (colorDistance(image.at(i, j), color) <= likeness.tolerance)
                return true;
    return false;
}

// Needs a running test, for the file name. A second failure in the same test uses the same names
// again.
std::string save(const Image& image, const char* suffix) {
    const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test.test_suite_name()) + '.' + test.name() + suffix;
    // Names of parameterised tests contain slashes, which would be taken for folders.
    std::ranges::replace(name, '/', '.');
    gui_objects::writePng(image, testing::TempDir() + name);
    return testing::TempDir() + name;
}

} // namespace

int colorDistance(Color4b a, Color4b b) {
    return std::max({std::abs(a.red - b.red), std::abs(a.green - b.green), std::abs(a.blue - b.blue)});
}

int countPixels(const Image& image, Color4b color, int tolerance) {
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            count += colorDistance(image.at(x, y), color) <= tolerance;
    return count;
}

// Starts with an inside-out rectangle that the first ink pixel sets right: a single one at (3, 5)
// gives 3, 5, 4, 6. Ink makes right at least 1, so 0 means that there was none, and the result is
// a default rectangle.
gui_objects::Rectangle2i inkBounds(const Image& image, Color4b background) {
    int left = image.getWidth(), bottom = image.getHeight(), right = 0, top = 0;
    for (int y = 0; y < image.getHeight(); ++y) {
        for (int x = 0; x < image.getWidth(); ++x) {
            if (colorDistance(image.at(x, y), background) > 0) {
                left = std::min(left, x);
                bottom = std::min(bottom, y);
                right = std::max(right, x + 1);
                top = std::max(top, y + 1);
            }
        }
    }
    return right > 0 ? gui_objects::Rectangle2i(left, bottom, right, top) : gui_objects::Rectangle2i();
}

testing::AssertionResult picturesAgree(const Image& a, const Image& b, const Likeness& likeness) {
    // Pictures without width fail too, so that two empty ones don't pass as equal.
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight() || a.getWidth() == 0)
        return testing::AssertionFailure()
               << "The pictures measure " << a.getWidth() << " x " << a.getHeight() << " and " << b.getWidth()
               << " x " << b.getHeight();
    int outliers = 0;
    // The match is sought both ways. From a to b alone, a stray dot in b would go unnoticed when
    // reach is 1, since the white pixel of a at that place finds white beside the dot.
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            outliers += a.at(x, y) != b.at(x, y) && !(hasMatchNear(b, x, y, a.at(x, y), likeness) &&
                                                      hasMatchNear(a, x, y, b.at(x, y), likeness));
    if (outliers <= likeness.outliers)
        return testing::AssertionSuccess() << outliers << " pixels differ";
    return testing::AssertionFailure()
           << outliers << " pixels differ between " << save(a, ".a.png") << " and " << save(b, ".b.png");
}

} // namespace test
