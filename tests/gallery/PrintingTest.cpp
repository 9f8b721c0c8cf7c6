/*
 * Checks the painter route, which prints a figure to an image or a PDF without OpenGL. Most tests
 * build a gallery scene with show() or a rectangle in pixels, print it, and then read the result
 * back: its text, its number of images, or its pixels as Poppler renders them. Others make
 * printing fail, by a path, a full disk or a closed canvas, and check both the error and what is
 * left on the disk. The options are set before the canvas is first asked for.
 */
#include "canvas/ZEPHCanvas.h"
#include "scenes/Scenes.h"
#include "support/FigureTest.h"
#include "support/Pdf.h"
#include "support/Process.h"
#include "support/SmallDisk.h"

#include <fstream>

namespace {

using gui_objects::scene_server::RenderMode;
using test::picturesAgree;

class Printing : public test::FigureTest {
protected:
    void show(const char* scene) {
        options = {.width = gallery::width, .height = gallery::height, .mode = RenderMode::Painter};
        gallery::findScene(scene)->build(scene_);
        canvas().update(scene_);
    }

    test::TemporaryFolder folder_;
    std::string path_ = folder_ / "figure.pdf";

private:
    graphics::Figure scene_;
};

TEST_F(Printing, NeedsNoOpenGL) {
    // The EGL loader takes its drivers from this variable, so a file that does not exist leaves it
    // with none. The test runs again in a process that has the variable set; the outer run ends
    // here and the inner one goes on.
    if (test::rerunWith({{"__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent"}}))
        return;
    // Shows that OpenGL is really out of reach, since otherwise the rest would prove nothing.
    ASSERT_ANY_THROW(kz::ZEPHCanvas());

    options.mode = RenderMode::Painter;
    test::addRectangle(addPixelCamera(), {10, 20, 40, 60}, test::red);
    const gui_objects::Image picture = draw();
    EXPECT_EQ(test::inkBounds(picture), gui_objects::Rectangle2i(10, 20, 40, 60));
    canvas().restart(kz::ZEPHCanvas::Restart::NewContext);
    EXPECT_EQ(canvas().printToImage(), picture);
}

TEST_F(Printing, ACanvasChangesItsRoute) {
    options.mode = RenderMode::Painter;
    test::addRectangle(addPixelCamera(), {10, 20, 40, 60}, test::red);
    const gui_objects::Image painted = draw();
    // The painter cannot flip, which gives an empty image and one report instead of an exception.
    // The same call succeeds below once the mode is OpenGL.
    EXPECT_EQ(draw({.flip = true}).getWidth(), 0);
    EXPECT_EQ(test::takeReports().size(), 1U);

    client().setRenderMode(RenderMode::OpenGL);
    EXPECT_TRUE(picturesAgree(draw({.flip = true}), painted));
}

TEST_F(Printing, AFileThatCannotBeWrittenIsAnError) {
    EXPECT_THROW(canvas().printToPdf(folder_ / "missing/figure.pdf"), std::runtime_error);
    // This device can be opened but refuses every write for lack of space, so the error comes
    // later than that of the folder above, which fails on opening.
    EXPECT_THROW(canvas().printToPdf("/dev/full"), std::runtime_error);
    canvas().close();
    EXPECT_THROW(canvas().printToPdf(path_), kz::CanvasClosedException);
    EXPECT_FALSE(std::filesystem::exists(path_));
}

TEST_F(Printing, APdfThatFindsNoRoomLeavesTheFormerFileAndSaysWhy) {
    show("chart");
    const test::SmallDisk disk(64 * 1024);
    const std::string path = disk / "chart.pdf";
    const std::string former = "%PDF of before";
    // The former file has to be written before the disk is filled, or there would be no room for
    // it either.
    std::ofstream(path) << former;

    disk.fill([&] {
        try {
            canvas().printToPdf(path);
            ADD_FAILURE() << "there was room";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(error.what(), "Cannot write " + path + ": " + disk.getReason());
        }
    });
    EXPECT_TRUE(test::readFile(path) == former) << "the former file is lost";
    // The former file must be the only entry, so a half-written file left beside it fails the
    // test.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(disk / ""), {}), 1);
}

TEST_F(Printing, ASurfaceIsAllVectors) {
    show("surface");
    canvas().printToPdf(path_);
    EXPECT_EQ(test::countPdfImages(path_), 0);
    // A page without any faces would also have no images, so the size has to show that they are
    // there.
    EXPECT_GT(std::filesystem::file_size(path_), 100000U) << "the faces are missing";
}

TEST_F(Printing, AChartIsVectorsAndRealText) {
    show("chart");
    canvas().printToPdf(path_);
    EXPECT_EQ(test::countPdfImages(path_), 0);
    const std::string text = test::getPdfText(path_);
    for (const char* label : {"The hotter, the bluer", "Wavelength λ (nm)", "Spectral radiance", "5000 K"})
        EXPECT_THAT(text, testing::HasSubstr(label));
    // Poppler smooths edges and glyphs in its own way, but all must be in its place.
    EXPECT_TRUE(picturesAgree(test::renderPdf(path_, 96), canvas().printToImage(),
                              {.tolerance = 96, .reach = 1, .outliers = 200}));
}

TEST_F(Printing, ATexturedModelShowsItsTexture) {
    const std::string ownModel = std::exchange(gallery::modelFile, gallery::texturedModelFile);
    show("model");
    // The scene is built within show(), so the global path can be put back at once, before a
    // failure could leave it changed for later tests.
    gallery::modelFile = ownModel;
    canvas().printToPdf(path_);

    // The dark squares of the texture under the model's colour. Without the texture the faces are all coral,
    // and a texture that cannot be read leaves out the whole model.
    constexpr gui_objects::Color4b darkSquare{22, 36, 29};
    const gui_objects::Image painted = canvas().printToImage();
    const gui_objects::Image printed = test::renderPdf(path_, 96);
    const int numDark = test::countPixels(painted, darkSquare, 8);
    EXPECT_GT(numDark, 40000);
    // Nine tenths are enough, because smoothing takes some pixels at the edges of the squares out
    // of the tolerance. The product comes first, as 9 / 10 alone would be 0 in integers.
    EXPECT_GT(test::countPixels(printed, darkSquare, 8), numDark * 9 / 10);
    // Poppler smooths the edges of faces, which the painter leaves sharp.
    EXPECT_TRUE(picturesAgree(printed, painted, {.tolerance = 96, .reach = 1, .outliers = 200}));
}

} // namespace
