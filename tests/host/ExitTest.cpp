#include "canvas/ZEPHCanvas.h"
#include "graphics/Scene.h"
#include "kzcore/Renderer.h"
#include "support/Process.h"

#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iostream>

namespace {

using namespace graphics::scene;

/// Runs `body` in a child process whose standard output goes to `output`, and which then leaves through
/// `exit`. Gives the child's exit status.
int runInChild(const std::string& output, const std::function<void()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        constexpr unsigned patience = 60; // seconds, after which a child that hangs fails
        alarm(patience);
        if (!std::freopen(output.c_str(), "w", stdout))
            std::_Exit(EXIT_FAILURE);
        body();
        std::cout << "drawn"; // left in the buffer, which only a clean exit writes
        std::exit(EXIT_SUCCESS);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

void addModel(ParentNode& parent, const std::string& model) {
    addObject(parent, "ModelFile", {{"FileName", makeString(model)}, {"Color", makeNumbers({1, 0, 0})}});
}

/// Draws a figure that outlives `main`. A figure made before the renderer is loaded dies after the
/// renderer's statics, and one made after dies before them.
void drawALastingFigure(const std::string& model, bool loadRendererFirst) {
    if (loadRendererFirst)
        kz::loadRenderer();
    static Figure lasting;
    addModel(lasting.addCamera(), model);
    kz::ZEPHCanvas({.width = 10, .height = 10}).update(lasting);
}

class Exit : public testing::Test {
protected:
    void SetUp() override {
        std::ofstream(model) << "Geode {\n Geometry {\n PrimitiveSets 1 { DrawArrays TRIANGLES 0 3 }\n"
                                " VertexArray Vec3Array 3 { 0 0 0 1 0 0 0 1 0 }\n }\n}\n";
    }

    void expectCleanExit(const std::function<void()>& body, const std::string& written = "drawn") {
        EXPECT_EQ(runInChild(output, body), EXIT_SUCCESS);
        EXPECT_EQ(test::readFile(output), written);
    }

    const test::TemporaryFolder folder;
    const std::string model = folder / "triangle.osg", output = folder / "output";
};

TEST_F(Exit, WhatIsAliveIsDestroyedInEitherOrderAndTheOutputKept) {
    if (test::rerunWith({})) // in a process that has not loaded the renderer yet
        return;
    for (const bool loadRendererFirst : {false, true}) {
        SCOPED_TRACE(loadRendererFirst ? "renderer first" : "figure first");
        expectCleanExit([&] { drawALastingFigure(model, loadRendererFirst); });
    }
}

/// What lasts until the process ends. Each static dies in the reverse order of the making.
enum class Lasting { Renderer, Figure, Canvas };

std::string describe(const std::vector<Lasting>& order) {
    std::string text;
    for (const Lasting step : order)
        text += std::array{"renderer ", "figure ", "canvas "}[static_cast<int>(step)];
    return text;
}

/// Makes the renderer, a figure and a canvas last in the order given, and draws the figure once on the
/// canvas. The figure holds what keeps statics of the renderer: a model, a text with its font, and dashes.
void drawOnALastingCanvas(const std::string& model, const std::vector<Lasting>& order) {
    Figure* figure = nullptr;
    std::unique_ptr<kz::ZEPHCanvas>* canvas = nullptr;
    for (const Lasting step : order) {
        if (step == Lasting::Renderer) {
            kz::loadRenderer();
        } else if (step == Lasting::Figure) {
            static Figure lasting;
            figure = &lasting;
        } else {
            static std::unique_ptr<kz::ZEPHCanvas> lasting;
            canvas = &lasting;
        }
    }
    Camera& camera = figure->addCamera();
    addModel(camera, model);
    auto& text = camera.add<Text>();
    text.setVertices({{0, 0, 0}});
    text.setStrings({"text"});
    auto& line = camera.add<LineStrip>();
    line.setStrip({{0, 0}, {1, 1}});
    line.setLineWidth(3);
    line.setLineStyle(LineStyle::Dashed);
    *canvas = std::make_unique<kz::ZEPHCanvas>(kz::CanvasOptions{.width = 10, .height = 10});
    (*canvas)->update(*figure);
    (*canvas)->capture();
}

TEST_F(Exit, ARendererCanvasAndFigureThatLastDieInAnyOrder) {
    if (test::rerunWith({}))
        return;
    std::vector order{Lasting::Renderer, Lasting::Figure, Lasting::Canvas};
    do {
        SCOPED_TRACE(describe(order));
        expectCleanExit([&] { drawOnALastingCanvas(model, order); });
    } while (std::ranges::next_permutation(order).found);
}

/// Where the handler finds the model.
std::string modelToRead;

TEST_F(Exit, AModelMadeAfterTheRendererHasEndedIsRefused) {
    if (test::rerunWith({}))
        return;
    modelToRead = model;
    expectCleanExit(
        [] {
            std::atexit([] {
                Figure figure;
                addModel(figure.addCamera(), modelToRead);
                try {
                    figure.getChildren().front()->getChildren().front()->GetCoordinateExtents();
                } catch (const kz::MsgException& error) {
                    std::cout << ", " << error.GetID();
                }
            });
            kz::loadRenderer();
        },
        "drawn, KORVAX:kzcore:ModelFile:FailedToLoadModel");
}

} // namespace
