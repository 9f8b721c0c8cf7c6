/*
 * Runs the gallery from the command line: the parsed options choose an action, and drawing,
 * picking and showing go through one loop over the chosen scenes. Errors come in two ways. Those
 * reported to the handler turn the exit code into failure but let the loop go on, whereas an
 * exception leaves it, skips the remaining scenes and is printed by main.
 */
#include "Interaction.h"
#include "Options.h"
#include "cairo/Png.h"
#include "canvas/JavaCanvas.h"
#include "services/Reports.h"

#include <iomanip>
#include <iostream>

namespace gallery {
namespace {

void list() {
    for (const Scene& scene : allScenes())
        std::cout << std::left << std::setw(10) << scene.name << scene.summary << '\n';
}

void save(const gui_objects::Image& picture, const std::string& path) {
    // An empty picture counts as a failure; the exception ends the whole run, not only this scene.
    if (picture.getWidth() == 0)
        throw std::runtime_error("The scene could not be drawn");
    gui_objects::writePng(picture, path);
    std::cout << path << "  " << picture.getWidth() << " x " << picture.getHeight() << std::endl;
}

/// All that a host does: build a figure, open a canvas, bring it up to date, take the picture.
void draw(const Scene& scene, const Options& options) {
    // create_directories also gives false when the folder exists already, so only the error code
    // tells that from a failure.
    if (std::error_code error; !std::filesystem::create_directories(options.folder, error) && error)
        throw std::runtime_error("Cannot make the folder " + options.folder.string() + ": " +
                                 error.message());

    Figure figure;
    scene.build(figure);

    const std::string path = options.folder / (std::string(scene.name) + (options.pdf ? ".pdf" : ".png"));
    if (options.java) {
        kz::JavaCanvas canvas(width, height);
        canvas.update(figure);
        return save(canvas.capture(), path);
    }

    kz::ZEPHCanvas canvas(options.canvas);
    canvas.update(figure);
    if (!options.pdf)
        return save(canvas.capture(options.capture), path);
    canvas.printToPdf(path);
    std::cout << path << std::endl;
}

/// Gives the exit code: a failure when an error was reported.
int forEachScene(const Options& options, void (*action)(const Scene&, const Options&)) {
    bool succeeded = true;
    for (const Scene* scene : options.scenes) {
        // Made anew for each scene and alive until its action has returned, so that a message
        // carries the right scene name. The report is taken by value, so lowering its severity
        // affects just the lines below: it is printed as a warning and leaves the result alone.
        const services::ReportHandler handler([&](services::Report report) {
            // The painter leaves out pixmaps and volumes, and the rest of the picture is good.
            if (options.isPainted() && report.identifier == "KORVAX:KZ:UnimplementedRenderingFeature")
                report.severity = services::Severity::Warning;
            std::cerr << scene->name << ": " << report << '\n';
            succeeded &= report.severity != services::Severity::Error;
        });
        action(*scene, options);
    }
    return succeeded ? EXIT_SUCCESS : EXIT_FAILURE;
}

} // namespace
} // namespace gallery

int main(int argc, char** argv) try {
    using Action = gallery::Options::Action;
    const gallery::Options options = gallery::parseOptions({argv + 1, argv + argc});
    switch (options.action) {
    case Action::Help: std::cout << gallery::usage; break;
    case Action::List: gallery::list(); break;
    case Action::Draw: return gallery::forEachScene(options, gallery::draw);
    case Action::Pick: return gallery::forEachScene(options, gallery::pick);
    case Action::Show: return gallery::forEachScene(options, gallery::showInWindow);
    }
    return EXIT_SUCCESS;
} catch (const std::exception& error) {
    std::cerr << "vantor-gallery: " << error.what() << '\n';
    return EXIT_FAILURE;
}
