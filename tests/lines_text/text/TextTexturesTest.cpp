/*
 * Looks at the OpenGL textures behind the texts: how large they are, when they are uploaded and
 * whether they are deleted. Questions to OpenGL go through `withContext` to the rendering thread,
 * and `liveTextures` lists the names still in use after a series of drawings. Tests that need
 * another texture limit or a missing extension set environment variables and run again in a new
 * process.
 */
#include "TextFigure.h"
#include "lines_text/text/ContextTextures.h"
#include "support/Process.h"

namespace test {
namespace {

using namespace kz::openscenegraph;
using Restart = kz::ZEPHCanvas::Restart;
using testing::SizeIs;

class TextTextures : public TextFigure {
protected:
    void withContext(const std::function<void()>& work) {
        // Callers read what the work has written as soon as this returns, so it relies on the call
        // waiting for the rendering thread.
        canvas().runOnRenderingThread([&](auto&) { work(); });
    }

    std::vector<GLuint> liveTextures() {
        std::vector<GLuint> names;
        withContext([&] {
            // OpenGL has no call that lists textures, so the names are tried one by one, in rising
            // order. A name counts as a texture once it has been bound for the first time.
            for (GLuint name = 1; name < 1000; ++name)
                if (glIsTexture(name))
                    names.push_back(name);
        });
        return names;
    }

    void expectSeamlessWithin(int textureLimit) {
        Text& text = addText(camera, {3, 12});
        text.setFont({.points = 26});
        // The blocks touch each other from cell to cell, so a gap or a doubled row where two tiles
        // meet would cut through solid ink.
        text.setStrings({"Quay 7", "█▚▞█▚", "Wharf"});
        const Words words{.lines = {u"Quay 7", u"█▚▞█▚", u"Wharf"}, .points = 26};
        EXPECT_TRUE(picturesAgree(draw(), expected(words, {3, 12}), sameTexels));
        EXPECT_TRUE(picturesAgree(draw({.scale = 2, .flip = true}), expected(words, {6, 24}, 2), sameTexels));

        const std::vector<GLuint> names = liveTextures();
        // Without a texture the loop below would check nothing and pass.
        ASSERT_THAT(names, SizeIs(testing::Ge(1)));
        withContext([&] {
            for (const GLuint name : names)
                for (const GLenum side : {GL_TEXTURE_WIDTH, GL_TEXTURE_HEIGHT}) {
                    GLint texels = 0;
                    glBindTexture(GL_TEXTURE_2D, name);
                    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, side, &texels);
                    EXPECT_LE(texels, textureLimit);
                }
        });
    }
};

// The leading minus tells Mesa to withdraw the extension, after which sides must be powers of two.
constexpr auto withoutAnySize = "-GL_ARB_texture_non_power_of_two";

TEST_F(TextTextures, ATextBeyondTheTextureLimitIsSeamless) {
    // The variable has to be in place when the process starts. The check itself runs in the
    // process that was started with it.
    if (!rerunWith({{"OSG_MAX_TEXTURE_SIZE", "40"}}))
        expectSeamlessWithin(40);
}

TEST_F(TextTextures, PowersOfTwoLookTheSame) {
    if (!rerunWith({{"MESA_EXTENSION_OVERRIDE", withoutAnySize}}))
        expectSeamlessWithin(256);
}

TEST_F(TextTextures, TilesInPowersOfTwoStayWithinTheLimit) {
    if (!rerunWith({{"OSG_MAX_TEXTURE_SIZE", "50"}, {"MESA_EXTENSION_OVERRIDE", withoutAnySize}}))
        expectSeamlessWithin(32);
}

TEST_F(TextTextures, TheImageIsUploadedOnceForEachSize) {
    addText(camera, {20, 50});
    draw({.scale = 2});
    const std::vector<GLuint> names = liveTextures();
    ASSERT_THAT(names, SizeIs(1));
    withContext([&] {
        glBindTexture(GL_TEXTURE_2D, names.front());
        // Paints one texel of the live texture red as a mark. A new upload would wipe it out, so
        // finding it later proves that the image was kept.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &red);
    });

    canvas().hitTest({25, 53, 25, 53});
    EXPECT_EQ(countPixels(draw({.scale = 2}), red), 1);
    // Scale 1 needs an image of its own size, and the mark must not turn up there.
    EXPECT_TRUE(picturesAgree(draw(), expected({}, {20, 50}), sameTexels));
}

TEST_F(TextTextures, NoneIsLeftBehind) {
    Text& counter = addText(camera, {20, 50});
    for (int frame = 0; frame < 30; ++frame) {
        counter.setStrings({std::to_string(frame)});
        Text& passing = addText(camera, {20, 20});
        // The scale switches between 1 and 2, so each round makes images in two sizes, for a text
        // that changes and one that is removed.
        draw({.scale = 1.0 + frame % 2});
        draw();
        camera.removeChild(passing);
    }
    draw(); // the last frame's render list held on to the last text
    draw();
    EXPECT_THAT(liveTextures(), SizeIs(1));
}

TEST_F(TextTextures, SurviveRestartsAndTheEndOfAnotherCanvas) {
    addText(camera, {20, 50});
    for (const Restart kind : {Restart::SameContext, Restart::NewContext, Restart::NewContext}) {
        // This text is drawn before the restart and removed after it, so its texture belongs to a
        // context that may be gone.
        Text& doomed = addText(camera, {20, 20});
        draw();
        canvas().restart(kind);
        camera.removeChild(doomed);
        draw();
        // A second canvas comes and goes within this line, and its end must not touch the textures
        // of the first.
        kz::ZEPHCanvas(options).update(figure);
        EXPECT_TRUE(picturesAgree(draw(), expected({}, {20, 50}), sameTexels));
        EXPECT_THAT(liveTextures(), SizeIs(1));
    }
}

TEST_F(TextTextures, TwoCanvasesMakeAndDropThemAtOnce) {
    Figure otherFigure;
    Text& otherText = addText(otherFigure.addCamera(), {});
    kz::ZEPHCanvas other(options);
    Text& text = addText(camera, {20, 50});
    // Counts down so that the last round uses the default font size, which the final comparison
    // expects.
    for (int round = 20; round >= 0; --round) {
        otherText.setFont({.points = 30.f + round});
        other.update(otherFigure);
        // Asks the other canvas to draw while this one goes on, so that both create and drop
        // textures in the same period.
        other.getClient().causeExpose();
        text.setFont({.points = Words().points + round});
        draw();
    }
    EXPECT_TRUE(picturesAgree(draw(), expected({}, {20, 50}), sameTexels));
    EXPECT_THAT(liveTextures(), SizeIs(1));
}

TEST_F(TextTextures, NamesOfAForgottenContextAreNeverDeleted) {
    // The one real context plays both that which died and its successor under the same id.
    constexpr unsigned id = 7;
    ContextTexture waiting, late, fresh;
    const auto generate = [&](ContextTexture& texture) {
        withContext([&] {
            texture.generate(id);
            // Binding turns the generated name into a texture, without which `liveTextures` would
            // not see it.
            glBindTexture(GL_TEXTURE_2D, texture.getName());
        });
    };
    generate(waiting);
    generate(late);
    // `waiting` is recorded before its context is forgotten and `late` after it. Neither name may
    // be deleted, since in the successor it could belong to another texture.
    waiting.recordTextureForDeletion();
    forgetContextTextures(id);
    generate(fresh);
    EXPECT_FALSE(late.existsIn(id));

    const std::vector kept{waiting.getName(), late.getName()};
    late.recordTextureForDeletion();
    fresh.recordTextureForDeletion();
    withContext([] { deleteContextTextures(id); });
    // `fresh` alone is deleted. The order matters in this comparison: `waiting` was generated
    // before `late`, and the names are listed from the lowest up.
    EXPECT_EQ(liveTextures(), kept);
}

} // namespace
} // namespace test
