/*
 * Compares two renderings of a textured model: what OpenGL draws and what the canvas paints when
 * it prints. For a sample, the fixture builds a face with a two-texel texture, writes it to a
 * scene file in a temporary folder, and adds a ModelFile object that names that file. The first
 * suite draws and then prints the same figure and compares a pixel from each texel. The second
 * prints a texture environment that the painter does not carry out, and checks both the report and
 * the colour painted in its place.
 */
#include "objects/ModelFile.h"
#include "support/FigureTest.h"
#include "support/Process.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/TexEnv>
#include <osg/Texture2D>
#include <osgDB/WriteFile>

#include <cstring>

namespace {

using namespace graphics::scene;
using namespace test;
using gui_objects::Color4b;

/// A texture of two texels side by side, and how a model's face takes it.
struct Sample {
    const char* name;
    GLenum pixelFormat;
    std::vector<std::uint8_t> texels; ///< bytes
    GLint internalFormat;             ///< 0 for that of the image
    std::optional<osg::TexEnv::Mode> environment;
    Color4b color; ///< of the model; blended where it is translucent
};

class ModelTexture : public FigureTest, public testing::WithParamInterface<Sample> {
protected:
    /// A face over the whole canvas with the texture, in a file of the model.
    std::string writeModel() const {
        const Sample& sample = GetParam();
        const osg::ref_ptr image = new osg::Image;
        image->allocateImage(2, 1, 1, sample.pixelFormat, GL_UNSIGNED_BYTE);
        // allocateImage packs rows to single bytes by default, so two RGB texels take 6 bytes and
        // two RGBA texels take 8. A sample whose byte count does not match its format shows up
        // here.
        EXPECT_EQ(image->getTotalSizeInBytes(), sample.texels.size());
        std::memcpy(image->data(), sample.texels.data(), sample.texels.size());
        image->setInternalTextureFormat(static_cast<GLint>(sample.pixelFormat));

        const osg::ref_ptr texture = new osg::Texture2D(image);
        // Nearest filtering keeps the two texels apart, so a pixel at a quarter of the width shows
        // one texel with nothing of the other mixed in.
        texture->setFilter(osg::Texture::MIN_FILTER, osg::Texture::NEAREST);
        texture->setFilter(osg::Texture::MAG_FILTER, osg::Texture::NEAREST);
        if (sample.internalFormat != 0) {
            // By default OSG derives the internal format from the image; in this mode it takes the
            // one set below.
            texture->setInternalFormatMode(osg::Texture::USE_USER_DEFINED_FORMAT);
            texture->setInternalFormat(sample.internalFormat);
        }

        const osg::ref_ptr face = new osg::Geometry;
        const osg::Vec3 corners[] = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
        const osg::Vec2 places[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        face->setVertexArray(new osg::Vec3Array(std::begin(corners), std::end(corners)));
        face->setTexCoordArray(0, new osg::Vec2Array(std::begin(places), std::end(places)));
        face->addPrimitiveSet(new osg::DrawArrays(GL_QUADS, 0, 4));
        osg::StateSet& stateSet = *face->getOrCreateStateSet();
        stateSet.setTextureAttributeAndModes(0, texture);
        // Without an environment in the sample, OpenGL's default applies, which modulates: the
        // texel times the fragment's colour.
        if (sample.environment)
            stateSet.setTextureAttribute(0, new osg::TexEnv(*sample.environment));

        const osg::ref_ptr geode = new osg::Geode;
        geode->addDrawable(face);
        const std::string path = folder / std::string(sample.name) + ".osgt";
        // The hint puts the image's bytes into the .osgt file itself, so the model needs no image
        // file beside it when it is loaded.
        const osg::ref_ptr options = new osgDB::Options("WriteImageHint=IncludeData");
        EXPECT_TRUE(osgDB::writeNodeFile(*geode, path, options));
        return path;
    }

    void addModel() {
        const Color4b color = GetParam().color;
        addObject(camera, "ModelFile",
                  {{"FileName", makeString(writeModel())},
                   {"Color", makeNumbers({color.red / 255.0, color.green / 255.0, color.blue / 255.0,
                                          color.alpha / 255.0})}});
    }

    // A member and not a local of writeModel, since the file has to outlast that method: its path
    // goes into the object's FileName.
    const TemporaryFolder folder;
    Camera& camera = addPixelCamera();
};

/// OpenGL takes the channels by the internal format, quantises them as Mesa stores them, and applies them
/// by the texture environment. The model's colour is the fragment's, and where it is translucent, what its
/// alpha becomes shows in the blend with the white canvas.
TEST_P(ModelTexture, IsPaintedAsOpenGLDrawsItAtTheTexelCentres) {
    addModel();
    const gui_objects::Image drawn = draw();
    const gui_objects::Image painted = canvas().printToImage();
    // These pixels lie in the middle of the two halves, far from the seam at 50, where rounding
    // could choose either texel.
    for (const int x : {25, 75})
        EXPECT_THAT(painted.at(x, 50), IsNearColor(drawn.at(x, 50), 1)) << x;
}

const Color4b opaque{200, 100, 50, 255}, translucent{200, 100, 50, 128};
// These must stand above samples, which copies them: dynamic initialisation within a file runs
// from top to bottom, so a list defined further down would still be empty when copied.
const std::vector<std::uint8_t> rgba{10, 120, 240, 255, 250, 60, 0, 100}, rgb{10, 120, 240, 250, 60, 0},
    luminanceAlpha{10, 255, 250, 100}, single{10, 250}, alpha{255, 100};
using Mode = osg::TexEnv::Mode;

// The first rows vary the format that OpenGL is asked to store, the later ones the environment.
// Internal formats 1, 2 and 3 are OpenGL's old component counts, which stand for luminance,
// luminance with alpha, and RGB.
const Sample samples[] = {
    {"Rgba", GL_RGBA, rgba, 0, {}, translucent},
    {"RedAsIntensity", GL_RED, single, GL_INTENSITY, {}, opaque},
    {"RgbAsLuminance", GL_RGB, rgb, GL_LUMINANCE, {}, opaque},
    {"RgbaAsAlpha", GL_RGBA, rgba, GL_ALPHA, {}, translucent},
    {"RgbaAsRgb", GL_RGBA, rgba, GL_RGB, {}, translucent},
    {"AlphaAsRgba", GL_ALPHA, alpha, GL_RGBA, {}, translucent},
    {"LuminanceAsIntensity", GL_LUMINANCE, single, GL_INTENSITY4, {}, translucent},
    {"RgbaAsOneComponent", GL_RGBA, rgba, 1, {}, translucent},
    {"RgbaAsTwoComponents", GL_RGBA, rgba, 2, {}, translucent},
    {"RgbaAsThreeComponents", GL_RGBA, rgba, 3, {}, translucent},
    {"Rgba4", GL_RGBA, rgba, GL_RGBA4, {}, opaque},
    {"Rgba2", GL_RGBA, rgba, GL_RGBA2, {}, opaque},
    {"Rgb5A1", GL_RGBA, rgba, GL_RGB5_A1, {}, translucent},
    {"R3G3B2", GL_RGB, rgb, GL_R3_G3_B2, {}, opaque},
    {"Rgb565", GL_RGB, rgb, GL_RGB565, {}, opaque},
    {"Rgb5", GL_RGB, rgb, GL_RGB5, {}, opaque},
    {"Luminance4Alpha4", GL_LUMINANCE_ALPHA, luminanceAlpha, GL_LUMINANCE4_ALPHA4, {}, translucent},
    {"Luminance4", GL_LUMINANCE, single, GL_LUMINANCE4, {}, opaque},
    {"ReplaceRgba", GL_RGBA, rgba, 0, Mode::REPLACE, translucent},
    {"ReplaceRgb", GL_RGB, rgb, 0, Mode::REPLACE, translucent},
    {"ReplaceAlpha", GL_ALPHA, alpha, 0, Mode::REPLACE, translucent},
    {"ReplaceLuminance", GL_LUMINANCE, single, 0, Mode::REPLACE, translucent},
    {"ReplaceIntensity", GL_LUMINANCE, single, GL_INTENSITY, Mode::REPLACE, translucent},
    {"DecalRgba", GL_RGBA, rgba, 0, Mode::DECAL, translucent},
    {"DecalRgb", GL_RGB, rgb, 0, Mode::DECAL, translucent},
    {"DecalRed", GL_RED, single, 0, Mode::DECAL, translucent},
    {"DecalLuminance", GL_LUMINANCE, single, 0, Mode::DECAL, translucent},
    {"DecalAlpha", GL_ALPHA, alpha, 0, Mode::DECAL, translucent},
    {"AddRgba", GL_RGBA, rgba, 0, Mode::ADD, translucent},
    {"AddRgb", GL_RGB, rgb, 0, Mode::ADD, translucent},
    {"AddAlpha", GL_ALPHA, alpha, 0, Mode::ADD, translucent},
    {"AddLuminanceAlpha", GL_LUMINANCE_ALPHA, luminanceAlpha, 0, Mode::ADD, translucent},
    {"AddIntensity", GL_LUMINANCE, single, GL_INTENSITY, Mode::ADD, translucent},
};

// The name becomes part of the test's name, so it has to be unique and made of letters and digits.
// writeModel uses it for the file as well.
INSTANTIATE_TEST_SUITE_P(Samples, ModelTexture, testing::ValuesIn(samples),
                         [](const auto& info) { return std::string(info.param.name); });

// A fixture of its own, because a sample given to ModelTexture would also run the comparison with
// OpenGL, and here the painter is expected to differ.
class UnpaintedEnvironment : public ModelTexture {};

TEST_P(UnpaintedEnvironment, IsReportedAndModulates) {
    addModel();
    // This test has no draw() before the print, so the canvas is given the figure here.
    canvas().update(figure);
    // At the first texel red modulates to 10 * 200 / 255 = 7.8, and over white at opacity 128 /
    // 255 becomes 7.8 * 0.502 + 255 * 0.498 = 131. Green and blue both modulate to 47.1 and end at
    // 151.
    const Color4b modulated = canvas().printToImage().at(25, 50);
    const std::vector<services::Report> reports = takeReports();
    ASSERT_EQ(reports.size(), 1U);
    EXPECT_EQ(reports[0].identifier, "KORVAX:KZ:UnimplementedRenderingFeature");
    EXPECT_EQ(reports[0].text, "osg::TexEnv::BLEND");
    // The modulated blend of (10, 120, 240) on the model's colour.
    EXPECT_THAT(modulated, IsNearColor(Color4b(131, 151, 151), 1));
}

INSTANTIATE_TEST_SUITE_P(Blend, UnpaintedEnvironment,
                         testing::Values(Sample{"Blend", GL_RGB, rgb, 0, Mode::BLEND, translucent}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
