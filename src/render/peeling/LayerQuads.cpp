/*
 * Builds the drawables that move whole images between the frame and the textures of the peeling
 * layers. Each quad pairs one shared vertex shader with a fragment shader that writes the sampled
 * texture as depth, as colour or as grey. State set on the quad then decides whether it replaces
 * or blends with what is there. The frame copy draws no geometry: its callback blits from the
 * framebuffer last given to it, so its source must be set before the camera that holds it is
 * drawn.
 */
#include "render/peeling/LayerQuads.h"

#include "scene/Layers.h"
#include "scene/SharedPrograms.h"

#include <osg/BlendFunc>
#include <osg/Depth>
#include <osg/FrameBufferObject>
#include <osg/GLExtensions>
#include <osg/Geometry>
#include <osg/Program>

namespace kz::openscenegraph {
namespace {

using Attribute = osg::StateAttribute;

// Maps the viewport's 0 to 1 onto clip space's -1 to 1: a corner at 0.5 lands on 0, the middle.
constexpr const char* vertexSource = R"(
varying vec2 texCoord;
void main() {
    gl_Position = vec4(2.0 * gl_Vertex.xy - 1.0, 0.0, 1.0);
    texCoord = gl_MultiTexCoord0.st;
}
)";

constexpr const char* depthCopySource = R"(
uniform sampler2D tex;
varying vec2 texCoord;
void main() {
    gl_FragDepth = texture2D(tex, texCoord).r;
    gl_FragColor = vec4(0.0);
}
)";

constexpr const char* colorSource = R"(
uniform sampler2D tex;
varying vec2 texCoord;
void main() {
    gl_FragColor = texture2D(tex, texCoord);
}
)";

constexpr const char* showDepthSource = R"(
uniform sampler2D tex;
varying vec2 texCoord;
void main() {
    gl_FragColor = vec4(texture2D(tex, texCoord).rrr, 1.0);
}
)";

/// Lets a drawable read the depths of the texture on unit 0, which otherwise answers only comparisons.
class DrawableDrawWithDepthShadowComparisonOffCallback final : public osg::Drawable::DrawCallback {
public:
    void drawImplementation(osg::RenderInfo& renderInfo, const osg::Drawable* drawable) const override {
        setCompareMode(*renderInfo.getState(), GL_NONE);
        // Calls the drawable's own implementation, since going through its draw method would end
        // up in this callback again.
        drawable->drawImplementation(renderInfo);
        // The mode belongs to the texture object, not to this draw. Left off, it would spoil the
        // comparison when a later pass peels against the same texture.
        setCompareMode(*renderInfo.getState(), GL_COMPARE_R_TO_TEXTURE_ARB);
    }

private:
    static void setCompareMode(osg::State& state, GLint mode) {
        state.setActiveTextureUnit(0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE_ARB, mode);
    }
};

// Sets the texture without its mode, which a shader does not need for sampling.
void bindSampler(osg::StateSet& stateSet, const char* name, int unit, osg::Texture2D& texture) {
    stateSet.setTextureAttribute(unit, &texture);
    stateSet.addUniform(new osg::Uniform(name, unit));
}

osg::ref_ptr<osg::Geometry> createQuad(QuadPlace place, osg::Program& program, osg::Texture2D& texture) {
    // The place moves and scales the quad, while texture coordinates still run over the whole
    // texture. Corner (0.5, 0.5) with span 0.5 shows the full image in the top right quarter.
    const osg::ref_ptr<osg::Geometry> quad =
        osg::createTexturedQuadGeometry({place.corner, 0}, {place.span, 0, 0}, {0, place.span, 0});
    quad->setUseDisplayList(false);
    // The corners are viewport fractions, not places in the scene, so a test against the view
    // frustum could wrongly drop the quad.
    quad->setCullingActive(false);
    quad->getOrCreateStateSet()->setAttribute(&program);
    bindSampler(*quad->getStateSet(), "tex", 0, texture);
    return quad;
}

osg::ref_ptr<osg::Geometry> createCompositeQuad(QuadPlace place, osg::Program& program,
                                                osg::Texture2D& texture) {
    const osg::ref_ptr<osg::Geometry> quad = createQuad(place, program, texture);
    quad->getStateSet()->setAttributeAndModes(new osg::BlendFunc);
    // The quads all lie at the same depth, so the order of drawing alone decides what covers what.
    quad->getStateSet()->setMode(GL_DEPTH_TEST, Attribute::OFF);
    return quad;
}

} // namespace

osg::ref_ptr<osg::Node> createDepthCopyQuad(osg::Texture2D& depths) {
    static osg::Program& program = makeSharedProgram(vertexSource, depthCopySource);
    const osg::ref_ptr<osg::Geometry> quad = createQuad({}, program, depths);
    // ALWAYS rather than no depth test, because OpenGL writes no depths while the test is off.
    // PROTECTED holds out against the LEQUAL that the transparent layers' cameras force on
    // everything below them.
    quad->getStateSet()->setAttribute(new osg::Depth(osg::Depth::ALWAYS), Attribute::PROTECTED);
    quad->getStateSet()->setRenderBinDetails(RenderBin::Back, "RenderBin");
    return quad;
}

void FrameCopy::setSource(GLuint framebuffer, const osg::Viewport& area) {
    framebuffer_ = framebuffer;
    x_ = static_cast<GLint>(area.x());
    y_ = static_cast<GLint>(area.y());
    width_ = static_cast<GLint>(area.width());
    height_ = static_cast<GLint>(area.height());
}

void FrameCopy::drawImplementation(osg::RenderInfo& renderInfo, const osg::Drawable*) const {
    const osg::GLExtensions& gl = *renderInfo.getState()->get<osg::GLExtensions>();
    GLint layer = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING_EXT, &layer);
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER_EXT, framebuffer_);
    // Source and target have equal size, so nothing is scaled. A viewport of 300 by 200 at (10,
    // 20) is read from (10, 20) to (310, 220) and lands at the layer's origin.
    gl.glBlitFramebuffer(x_, y_, x_ + width_, y_ + height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                         GL_NEAREST);
    // The layer's own framebuffer goes back in place for whatever its camera does next.
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER_EXT, layer);
}

osg::ref_ptr<osg::Node> createFrameCopyNode(FrameCopy& copy) {
    const osg::ref_ptr drawable = new osg::Geometry;
    drawable->setDrawCallback(&copy);
    // A display list could replay the blit with the source of an earlier frame.
    drawable->setUseDisplayList(false);
    drawable->setCullingActive(false);
    // A copy takes no notice of the fragment tests but this one.
    drawable->getOrCreateStateSet()->setMode(GL_SCISSOR_TEST, Attribute::OFF);
    drawable->getStateSet()->setRenderBinDetails(RenderBin::Back, "RenderBin");
    return drawable;
}

osg::ref_ptr<osg::Node> createOpaqueQuad(QuadPlace place, osg::Texture2D& colors) {
    static osg::Program& program = makeSharedProgram(vertexSource, colorSource);
    const osg::ref_ptr<osg::Geometry> quad = createQuad(place, program, colors);
    // With blending off the texture's alpha reaches the frame as it is, instead of weighting the
    // colours.
    quad->getStateSet()->setMode(GL_BLEND, Attribute::OFF);
    quad->getStateSet()->setMode(GL_DEPTH_TEST, Attribute::OFF);
    return quad;
}

osg::ref_ptr<osg::Node> createColorQuad(QuadPlace place, osg::Texture2D& colors) {
    static osg::Program& program = makeSharedProgram(vertexSource, colorSource);
    return createCompositeQuad(place, program, colors);
}

osg::ref_ptr<osg::Node> createShowDepthQuad(QuadPlace place, osg::Texture2D& depths) {
    static osg::Program& program = makeSharedProgram(vertexSource, showDepthSource);
    const osg::ref_ptr<osg::Geometry> quad = createCompositeQuad(place, program, depths);
    // The opaque layer's depths have no comparison mode and can be sampled directly; those of the
    // transparent layers need it switched off for the draw.
    if (depths.getShadowComparison())
        quad->setDrawCallback(new DrawableDrawWithDepthShadowComparisonOffCallback);
    return quad;
}

} // namespace kz::openscenegraph
