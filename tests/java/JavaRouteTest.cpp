#include "cairo/Png.h"
#include "scenes/Scenes.h"
#include "services/System.h"
#include "support/Pictures.h"
#include "support/Process.h"

namespace {

TEST(JavaRoute, ShowsWhatThePainterShows) {
    const struct {
        std::string scene;
        test::Likeness likeness;
    } comparisons[] = {
        {"surface", {.tolerance = 1}}, // faces alone: only the blending may round otherwise
        {"lines", {.tolerance = 64}},  // the libraries sample an edge differently, by up to a quarter pixel
        {"chart", {.tolerance = 64, .reach = 1, .outliers = 300}}, // and each places glyphs in its own way
        {"model", {.tolerance = 64, .reach = 1, .outliers = 300}}, // with a texture, below
    };

    const test::TemporaryFolder folder;
    for (const std::string route : {"java", "painter"}) {
        // Without the JNI checks, whose complaints about the JDK's font code take half a minute to print.
        std::string command =
            "env -u JAVA_TOOL_OPTIONS '" + tqGetHostDirectory() + "/../bin/vantor-gallery' --route " + route;
        for (const auto& comparison : comparisons)
            command += ' ' + comparison.scene;
        command += " --model '" + gallery::texturedModelFile + "'";
        const test::CommandResult result = test::runCommand(command + " --out " + folder / route);
        ASSERT_EQ(result.exitCode, 0) << result.output;
        EXPECT_THAT(result.output, testing::Not(testing::HasSubstr("error"))) << route;
    }
    for (const auto& [scene, likeness] : comparisons)
        EXPECT_TRUE(test::picturesAgree(gui_objects::readPng(folder / "java/" + scene + ".png"),
                                        gui_objects::readPng(folder / "painter/" + scene + ".png"), likeness))
            << scene;
}

} // namespace
