/*
 * Asks about two context ids in turn and checks when the answer is worked out anew. The id 1001 is
 * marked as having no framebuffer objects, so its answer is false.
 */
#include "scene/DepthPeelingControls.h"

#include "canvas/ZEPHCanvas.h"
#include "support/FigureTest.h"

#include <osg/GLExtensions>

using kz::openscenegraph::DepthPeelingControls;

TEST(DepthPeelingControls, RemembersTheAnswerForTheLastContextAskedAbout) {
    kz::ZEPHCanvas canvas({.width = 10, .height = 10});
    std::vector<bool> answers;
    canvas.runOnRenderingThread([&](auto&) {
        // Ids of their own, so that the canvas's context keeps its extensions. Both are the current context.
        constexpr unsigned able = 1000, unable = 1001;
        osg::GLExtensions::Get(unable, true)->isFrameBufferObjectSupported = false;
        DepthPeelingControls& controls = DepthPeelingControls::instance();
        const auto ask = [&](unsigned contextId) {
            answers.push_back(controls.isDepthPeelingUsable(contextId));
        };

        ask(able);
        ask(unable);
        ask(able);
        const test::ScopedPreference forbidden(kzutils::GraphicsPrefs::DepthPeeling, 0);
        // Still true although the preference now forbids peeling, because this id was also the
        // last one asked about. Only after the other id has been asked does it turn false.
        ask(able);
        ask(unable);
        ask(able);
        answers.push_back(controls.getHWSupportsTransparency());
    });
    EXPECT_EQ(answers, std::vector<bool>({true, false, true, true, false, false, false}));
}
