/*
 * Runs the gallery program as a user would, through a shell, and checks its exit code, its output
 * and the files that it writes. Every test goes through galleryCommand(), which finds the program
 * beside the test's own folder. One test writes a picture, one clicks in a real window on a
 * virtual screen, and the last goes through a table of arguments with the code and the words that
 * each must give.
 */
#include "cairo/Png.h"
#include "services/System.h"
#include "support/Pictures.h"
#include "support/Process.h"

#include <fstream>

namespace {

using testing::HasSubstr;

std::string galleryCommand(const std::string& arguments) {
    // The quotes keep a folder with spaces in one word. The arguments stay outside them, so that
    // the shell splits them into options.
    return "'" + tqGetHostDirectory() + "/../bin/vantor-gallery' " + arguments;
}

test::CommandResult runGallery(const std::string& arguments) {
    return test::runCommand(galleryCommand(arguments));
}

TEST(GalleryProgram, WritesTheSceneAtItsScale) {
    const test::TemporaryFolder folder;
    // The folder "new" does not exist yet, so the program has to make it.
    const auto result = runGallery("empty --scale 0.5 --tile 256 --samples 4 --flip --out " + folder / "new");

    EXPECT_EQ(result.exitCode, 0);
    // The whole output is compared, so an extra warning fails the test too.
    EXPECT_EQ(result.output, folder / "new/empty.png" + "  400 x 300\n");
    EXPECT_EQ(test::countPixels(gui_objects::readPng(folder / "new/empty.png"), {204, 204, 204}), 400 * 300);
}

TEST(GalleryProgram, PrintsWhatIsClickedInItsWindowUntilEscape) {
    // The window needs an X server, so the test runs again under a virtual one. With -noreset the
    // server does not reset when its last client leaves, as each xdotool does before the window is
    // open.
    if (test::rerunWith({}, "xvfb-run -a -s '-screen 0 800x600x24 -noreset'"))
        return;
    for (const std::string route : {"opengl", "painter"}) {
        const test::TemporaryFolder folder;
        const std::string log = folder / "log";
        // Clicks that come before the window has its scene hit nothing, so they are repeated.
        const auto result = test::runCommand(
            "timeout 120 " + galleryCommand("glass --window --route " + route) + " >" + log + " & " +
            "while kill -0 $! && ! grep -qs hit " + log + "; do xdotool mousemove 420 219 click 1; done; " +
            "xdotool key Escape; wait $!");
        EXPECT_EQ(result.exitCode, 0) << route;
        // Only the start is compared, because further clicks may land before the loop sees the
        // first hit.
        EXPECT_THAT(test::readFile(log), testing::StartsWith("enter core\nhit core at ")) << route;
    }
}

TEST(GalleryProgram, ExplainsItselfAndItsFailures) {
    const test::TemporaryFolder folder;
    // A folder stands where the picture should go, so "taken" can be used as the output folder but
    // the file cannot be written.
    std::filesystem::create_directories(folder / "taken/empty.png");
    // Its bounds are only known loosely, which is worth a warning and no more.
    std::ofstream(folder / "moved.osg") << "MatrixTransform {\n num_children 1\n Geode {\n Geometry {\n"
                                           " PrimitiveSets 1 { DrawArrays TRIANGLES 0 3 }\n"
                                           " VertexArray Vec3Array 3 { 0 0 0 1 0 0 0 1 0 }\n }\n }\n}\n";
    // Code 0 goes with a result, even one that comes with a warning or a report of an
    // unimplemented feature, and code 1 with a refusal or a failure. The folder under /dev/null
    // cannot be made by any user, as its parent is no folder.
    const struct {
        std::string arguments;
        int exitCode;
        const char* says;
    } cases[] = {
        {"--list", 0, "empty"},
        {"--help", 0, "usage: vantor-gallery"},
        {"nonsense", 1, "no scene \"nonsense\""},
        {"--nonsense", 1, "no option --nonsense"},
        {"--scale", 1, "--scale needs a value"},
        {"--scale nan", 1, "--scale takes a number"},
        {"--tile 256px", 1, "--tile takes a number"},
        {"--route ink", 1, "--route takes opengl, painter or java"},
        {"--route java --pdf", 1, "--pdf needs --route painter"},
        {"--pdf", 1, "--pdf needs --route painter"},
        {"--route painter --scale 2", 1, "need --route opengl"},
        {"image --route painter --out " + folder / "", 0, "UnimplementedRenderingFeature"},
        {"empty --route painter --pdf --out " + folder / "", 0, "empty.pdf"},
        {"model --model " + folder / "moved.osg --out " + folder / "", 0, "warning: The exact bounds"},
        {"model --model " + folder / "missing.osg --out " + folder / "", 1, "The model could not be read"},
        {"glass --pick 420,380", 0, "core at "},
        {"glass --pick 5,5", 0, "nothing"},
        {"chart --pick 442,198", 0, "6000 K curve at "},
        {"chart --pick 636,433", 0, "6000 K legend markers at "},
        {"chart --pick 250,79", 0, "visible band at "},
        {"glass --pick 5,600", 1, "--pick takes a pixel"},
        {"--window", 1, "need one scene"},
        {"glass --pick 5,5 --flip", 1, "take no picture"},
        {"empty --out /dev/null/out", 1, "Cannot make the folder"},
        {"empty --out " + folder / "taken", 1, "Cannot write"},
        {"empty --samples 63 --out " + folder / "", 1, "63 samples"},
        {"empty --scale 32 --tile 4000 --out " + folder / "", 1, "Give tiles from 1 to 3072 pixels"},
    };
    for (const auto& [arguments, exitCode, says] : cases) {
        const auto result = runGallery(arguments);
        EXPECT_EQ(result.exitCode, exitCode) << arguments;
        // The words may stand anywhere in the output, so a case fixes the part that matters and
        // not the whole message.
        EXPECT_THAT(result.output, HasSubstr(says)) << arguments;
    }
}

} // namespace
