/*
 * Draws and empties the figures of three canvases at the same time, round after round, and then
 * checks that nothing has piled up. Each round fills every figure, draws it, removes its cameras
 * and draws again, so a round ends as it began. After a warm-up the test notes which OpenGL
 * objects are kept, and measures the heap over five stretches of rounds. At the end it compares
 * the objects of every canvas with that count, looks for live arrays and open tokens, and restarts
 * each canvas to see its last objects go.
 */
#include "canvas/ZEPHCanvas.h"
#include "endurance/Sampler.h"
#include "support/Reports.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <malloc.h>

#include <algorithm>
#include <array>
#include <map>

/// The sanitizers have heaps of their own.
extern "C" [[gnu::weak]] std::size_t __sanitizer_get_current_allocated_bytes();

namespace {

using namespace test;
using gui_objects::Cookie;
using GLCensus = std::map<std::string, int>;

/// A long soak is `VANTOR_SOAK_ROUNDS=10000 build/release/bin/test_endurance --gtest_filter='Soak.*'`.
int getNumRounds() {
    const char* rounds = std::getenv("VANTOR_SOAK_ROUNDS");
    return rounds ? std::stoi(rounds) : 30;
}

std::int64_t getHeapBytes() {
    // The symbol is weak, so its address is null unless a sanitizer's runtime is linked in.
    // Without that test a plain build would call through a null address.
    if (__sanitizer_get_current_allocated_bytes)
        return __sanitizer_get_current_allocated_bytes();
    const struct mallinfo2 heap = mallinfo2();
    // Large blocks are mapped on their own and counted in hblkhd, not in uordblks, so a leak of
    // big buffers would not show without the second term.
    return heap.uordblks + heap.hblkhd;
}

/// OpenGL cannot list its objects, so it is asked about every name that it can have given out.
GLCensus countGLObjects(kz::ZEPHCanvas& canvas, GLuint namesUsed) {
    const std::pair<const char*, GLboolean (*)(GLuint)> kinds[] = {{"textures", glIsTexture},
                                                                   {"buffers", glIsBuffer},
                                                                   {"display lists", glIsList},
                                                                   {"framebuffers", glIsFramebuffer},
                                                                   {"renderbuffers", glIsRenderbuffer},
                                                                   {"programs", glIsProgram},
                                                                   {"shaders", glIsShader},
                                                                   {"queries", glIsQuery},
                                                                   {"vertex arrays", glIsVertexArray}};
    GLCensus census;
    // The glIs functions answer for the context that is current on the calling thread, so they
    // have to be asked on the rendering thread. A kind with no objects gets no entry, so an empty
    // census means that nothing is left.
    canvas.runOnRenderingThread([&](auto&) {
        for (const auto& [kind, exists] : kinds)
            for (GLuint name = 1; name <= namesUsed; ++name)
                if (exists(name))
                    ++census[kind];
    });
    return census;
}

// Members are destroyed in reverse order, so the canvas goes before the figure that it was given.
struct View {
    graphics::Figure figure;
    kz::ZEPHCanvas canvas{{.width = samplerWidth, .height = samplerHeight}};
};

class Soak : public testing::Test {
protected:
    /// No canvas is waited for until all have their work, so that they draw at the same time.
    void editAndDraw(void (*edit)(graphics::Figure&)) {
        for (View& view : views) {
            edit(view.figure);
            view.canvas.update(view.figure);
            view.canvas.getClient().causeExpose();
            view.canvas.getClient().sendACT();
        }
        for (View& view : views) {
            // The sampler must be hit at this place, and after removeCameras() the figure has no
            // children, so the same place must hit nothing.
            const bool hit = view.canvas.hitTest({24, 18, 24, 18}).node != nullptr;
            EXPECT_EQ(hit, !view.figure.getChildren().empty());
            view.canvas.finish();
        }
    }

    void runRounds(int count) {
        // One failure ends the soak, or a long run would repeat the same message for thousands of
        // rounds.
        for (int round = 0; round < count && !HasFailure(); ++round) {
            editAndDraw(addSampler);
            editAndDraw(removeCameras);
        }
    }

    std::array<View, 3> views;
};

TEST_F(Soak, RoundsOfCreatingDrawingAndDestroyingLeaveNothingBehind) {
    constexpr int warmUpRounds = 10, maxNamesPerRound = 100;
    const int numRounds = getNumRounds();
    // Names above this bound are not counted. With the default of 30 rounds it is (10 + 30) * 100
    // = 4000.
    const GLuint namesUsed = (warmUpRounds + numRounds) * maxNamesPerRound;
    kz::SceneClient& client = views[0].canvas.getClient();
    const Cookie firstToken = client.sendACT();

    runRounds(warmUpRounds);
    // What a canvas keeps for its next frame: programs, and the layers of its depth peeling.
    const GLCensus kept = countGLObjects(views[0].canvas, namesUsed);
    std::array<std::int64_t, 5> growths{};
    for (std::int64_t& growth : growths) {
        const std::int64_t before = getHeapBytes();
        // The division drops a remainder: 30 rounds make five stretches of 6, and so do 32.
        runRounds(numRounds / static_cast<int>(growths.size()));
        growth = getHeapBytes() - before;
    }
    std::cout << "The heap of " << getHeapBytes() << " bytes grew by " << testing::PrintToString(growths)
              << " in the fifths of " << numRounds << " rounds; kept " << testing::PrintToString(kept)
              << '\n';

    // A leak shows in every stretch. The rasteriser's pools, which follow its threads' timing, only in some.
    EXPECT_LT(std::ranges::min(growths), 8 * 1024);
    EXPECT_EQ(vyCountArrays().live, 0u);
    const Cookie nextToken = client.sendACT();
    // Every token from the first up to the one just sent is asked for by its number, which also
    // covers those that the rounds sent on this canvas.
    for (auto token = firstToken.getValue(); token < nextToken.getValue(); ++token)
        ASSERT_TRUE(client.hasACTReturned(Cookie(token))) << "A token is still open";
    for (View& view : views) {
        // All canvases have done the same work, so the census of the first one holds for each of
        // them.
        EXPECT_EQ(countGLObjects(view.canvas, namesUsed), kept);
        view.canvas.restart(kz::ZEPHCanvas::Restart::SameContext);
        EXPECT_THAT(countGLObjects(view.canvas, namesUsed), testing::IsEmpty());
    }
}

} // namespace
