#include "scenes/Scenes.h"

#include "canvas/ZEPHCanvas.h"
#include "support/Pictures.h"

namespace {

/// A tile or a flip rounds differently, which can move an edge to the next pixel and shade it a little
/// otherwise. The outliers are where thin features cross.
test::Likeness likenessOf(const gallery::Scene&) {
    return {.tolerance = 12, .reach = 1, .outliers = 50};
}

class GalleryScene : public testing::TestWithParam<gallery::Scene> {};

TEST_P(GalleryScene, IsTheSameHoweverItIsDrawn) {
    graphics::Figure figure;
    GetParam().build(figure);
    kz::ZEPHCanvas canvas({.width = gallery::width, .height = gallery::height});
    canvas.update(figure);
    const gui_objects::Image plain = canvas.capture();

    EXPECT_TRUE(test::picturesAgree(plain, canvas.capture({.tile = 256}), likenessOf(GetParam())))
        << "in tiles";
    EXPECT_TRUE(test::picturesAgree(plain, canvas.capture({.flip = true}), likenessOf(GetParam())))
        << "flipped";
    EXPECT_TRUE(test::picturesAgree(plain, canvas.capture())) << "again";
    canvas.restart(kz::ZEPHCanvas::Restart::SameContext);
    EXPECT_TRUE(test::picturesAgree(plain, canvas.capture())) << "after a restart";
    canvas.restart(kz::ZEPHCanvas::Restart::NewContext);
    EXPECT_TRUE(test::picturesAgree(plain, canvas.capture())) << "in a new context";
}

INSTANTIATE_TEST_SUITE_P(All, GalleryScene,
                         testing::ValuesIn(gallery::allScenes().begin(), gallery::allScenes().end()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
