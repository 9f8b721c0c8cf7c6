/*
 * Compares drawn pixmaps with pictures built pixel by pixel, and checks how they share the canvas
 * with faces, by order and by depth, and how clip planes and visibility affect them. The fixture
 * supplies a camera, a pixmap whose colours encode their own column and row, and the picture
 * expected for a given lower left corner.
 */
#include "support/FigureTest.h"

namespace {

using namespace graphics::scene;
using namespace test;

class Pixmaps : public FigureTest {
protected:
    // Both sides exceed the tile size of 32 used below, so no single tile can hold the whole
    // pixmap. The sides also keep the colours within a byte: 5 * 44 = 220 and 6 * 36 = 216.
    static constexpr int width = 45, height = 37;

    static Color4b pixelAt(int x, int y) { return {std::uint8_t(5 * x), std::uint8_t(6 * y), 0}; }

    static Pixmap& addPixmap(ParentNode& parent, const Point3d& corner) {
        std::vector<Color4b> pixels;
        for (int i = 0; i < width * height; ++i)
            pixels.push_back(pixelAt(i % width, i / width));
        auto& pixmap = parent.add<Pixmap>();
        pixmap.setColorData(makeImage(width, height, pixels));
        pixmap.setPosition(makeVectors({corner}));
        return pixmap;
    }

    static gui_objects::Image expectedAt(int left, int bottom) {
        gui_objects::Image picture(100, 100);
        const auto area = Rectangle2i::fromSize(left, bottom, width, height);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                picture.at(x, y) = area.isInside(x, y) ? pixelAt(x - left, y - bottom) : white;
        return picture;
    }

    Camera& camera = addPixelCamera();
};

TEST_F(Pixmaps, AreWholeAndUprightInFlippedAndTiledFrames) {
    struct Case {
        ArrayBase position;
        int left, bottom;
    };
    auto& pixmap = addPixmap(camera, {});
    // Corners go to the nearest pixel, 80.7 to 81 and -10.3 to -10, while the halves here go down,
    // 20.5 to 20. Two scalars are no point, and the pixmap then lies at the origin instead of
    // staying where it was.
    for (const Case& c : {Case{makeVectors({{20, 30}}), 20, 30}, Case{makeVectors({{20.5, 30.5}}), 20, 30},
                          Case{makeVectors({{-10.3, 80.7}}), -10, 81}, Case{makeScalars({1, 2}), 0, 0}}) {
        pixmap.setPosition(c.position);
        for (const int tile : {0, 32})
            for (const bool flip : {false, true})
                EXPECT_TRUE(picturesAgree(draw({.tile = tile, .flip = flip}), expectedAt(c.left, c.bottom)))
                    << "left " << c.left << ", tile " << tile << ", flip " << flip;
    }
}

TEST_F(Pixmaps, TakeTheirPlaceAmongOtherObjects) {
    addRectangle(camera, {0, 0, 30, 100}, blue, 10);
    auto& clip = camera.add<ClipNode>();
    auto& pixmap = addPixmap(clip, {20, 30});
    addRectangle(camera, {50, 0, 100, 100}, green, -10);

    const auto byOrder = draw();
    EXPECT_EQ(byOrder.at(25, 40), pixelAt(5, 10));
    EXPECT_EQ(byOrder.at(55, 40), green);

    // Now the greater z wins: blue at 10 covers the pixmap at 0, which covers green at -10.
    camera.setDepthSort(true);
    const auto byDepth = draw();
    EXPECT_EQ(byDepth.at(25, 40), blue);
    EXPECT_EQ(byDepth.at(55, 40), pixelAt(35, 10));

    // The translucent square lies away from the probed pixels, which must keep their depth order
    // when something in the frame is see-through.
    addRectangle(camera, {90, 90, 100, 100}, {0, 0, 0, 128});
    const auto peeled = draw();
    EXPECT_EQ(peeled.at(25, 40), blue);
    EXPECT_EQ(peeled.at(55, 40), pixelAt(35, 10));

    // The corner at x = 20 is cut off, and the whole pixmap vanishes with it, although (40, 40) is
    // inside the box.
    clip.setBox({21, 0, -1}, {100, 100, 1});
    EXPECT_EQ(draw().at(40, 40), white) << "it goes with its corner";
    // Clears the planes, so that the white below is due to visibility alone.
    clip.setPosition({});
    pixmap.setVisible(false);
    EXPECT_EQ(draw().at(40, 40), white);
}

} // namespace
