// Builds peers from arbitrary values, then draws, paints and hit-tests them. Bad values may be refused, but
// nothing may go wrong inside, and looking must change nothing.

#include "Cases.h"
#include "RandomFigure.h"
#include "Require.h"
#include "cairo/Png.h"
#include "canvas/ZEPHCanvas.h"

#include <filesystem>

namespace fuzz {
namespace {

constexpr int figuresPerCanvas = 4;

void requireOnlyRefusals() {
    for (const services::Report& report : takeReports())
        for (const char* trouble :
             {"InternalError", "NoMem", "OpenGL", "BadException", "Cookie", "SceneTree"})
            require(report.identifier.find(trouble) == std::string::npos, report);
}

void requireSame(const gui_objects::Image& first, const gui_objects::Image& second) {
    if (first == second)
        return;
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    writePng(first, folder / "first.png");
    writePng(second, folder / "second.png");
    require(false, "The second frame differs from the first: see first.png and second.png in ", folder);
}

void lookAt(kz::ZEPHCanvas& canvas, Dice& dice, bool withDashes) {
    const gui_objects::Point2d corner{dice.within(0, 40), dice.within(0, 30)};
    const double side = dice.oneOf({0, 6, 60});
    const auto area = gui_objects::Rectangle2d::fromSize(corner.x, corner.y, side, side).asRectangle2i();

    const gui_objects::Image picture = canvas.capture();
    const kz::Canvas::Hit hit = canvas.hitTest(area);
    require(picture.getWidth() > 0, "No frame was drawn");

    canvas.printToImage();
    if (dice.chance(0.3))
        canvas.printToPdf("/dev/null");
    if (dice.chance(0.3))
        canvas.capture({dice.oneOf({0.5, 1.0, 2.0}), dice.oneOf({0, 40}), dice.chance()});

    // OpenGL leaves open where the dashes of a clipped line begin, and that can change from frame to frame.
    if (!withDashes)
        requireSame(picture, canvas.capture());
    require(canvas.hitTest(area).node == hit.node, "The second hit differs from the first");
}

} // namespace

void runCase(Dice& dice) {
    kz::ZEPHCanvas canvas({.width = 48, .height = 36, .samples = dice.oneOf({0, 0, 4})});
    for (int round = 0; round < figuresPerCanvas; ++round) {
        graphics::Figure figure;
        figure.settings.screenResolution = dice.oneOf({72, 96, 300});
        figure.settings.wideLines = dice.chance(0.9);
        const bool withDashes = dice.chance(0.3);
        do
            addRandomCamera(figure, dice, withDashes);
        while (dice.chance(0.2));

        canvas.update(figure);
        lookAt(canvas, dice, withDashes);
        requireOnlyRefusals();
    }
}

} // namespace fuzz
