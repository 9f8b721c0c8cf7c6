#include "canvas/ZEPHCanvas.h"
#include "graphics/Scene.h"
#include "kzcore/Renderer.h"
#include "support/Process.h"

#include <gmock/gmock.h>
#include <sys/wait.h>

#include <fstream>
#include <iostream>

namespace {

using namespace graphics::scene;

/// Draws a figure that outlives `main`, in a child process that leaves through `exit`. A figure made before
/// the renderer is loaded dies after the renderer's statics, and one made after dies before them. Gives the
/// child's exit status.
int drawALastingFigure(const std::string& model, const std::string& output, bool loadRendererFirst) {
    const pid_t child = fork();
    if (child == 0) {
        if (!std::freopen(output.c_str(), "w", stdout))
            std::_Exit(EXIT_FAILURE);
        if (loadRendererFirst)
            kz::loadRenderer();
        static Figure lasting;
        addObject(lasting.addCamera(), "ModelFile",
                  {{"FileName", makeString(model)}, {"Color", makeNumbers({1, 0, 0})}});
        kz::ZEPHCanvas({.width = 10, .height = 10}).update(lasting);
        std::cout << "drawn"; // left in the buffer, which only a clean exit writes
        std::exit(EXIT_SUCCESS);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

TEST(Exit, WhatIsAliveIsDestroyedInEitherOrderAndTheOutputKept) {
    if (test::rerunWith({})) // in a process that has not loaded the renderer yet
        return;
    const test::TemporaryFolder folder;
    const std::string model = folder / "triangle.osg", output = folder / "output";
    std::ofstream(model) << "Geode {\n Geometry {\n PrimitiveSets 1 { DrawArrays TRIANGLES 0 3 }\n"
                            " VertexArray Vec3Array 3 { 0 0 0 1 0 0 0 1 0 }\n }\n}\n";
    for (const bool loadRendererFirst : {false, true}) {
        SCOPED_TRACE(loadRendererFirst ? "renderer first" : "figure first");
        EXPECT_EQ(drawALastingFigure(model, output, loadRendererFirst), EXIT_SUCCESS);
        EXPECT_EQ(test::readFile(output), "drawn");
    }
}

} // namespace
