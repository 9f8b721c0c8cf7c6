#include "lines_text/lines/WideLineGeometryDrawImpl.h"

#include "kzutils/GraphicsPrefs.h"
#include "lines_text/LineWidth.h"
#include "peers/PeerState.h"
#include "scene/DepthPeelingControls.h"
#include "scene/VisitorRecords.h"
#include "services/OpenGLState.h"

#include <osg/AlphaFunc>
#include <osg/LineStipple>
#include <osg/TexEnv>
#include <osg/Texture1D>

#include <algorithm>

namespace kz::openscenegraph {
namespace {

constexpr int stippleBits = 16;

/// One white texel for each bit, the lowest first; clear bits are transparent.
osg::ref_ptr<osg::Texture1D> makeStippleTexture(GLushort pattern) {
    const osg::ref_ptr image = new osg::Image;
    image->allocateImage(stippleBits, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE);
    for (int bit = 0; bit < stippleBits; ++bit)
        image->setColor(osg::Vec4(1, 1, 1, pattern >> bit & 1), bit);

    osg::ref_ptr texture = new osg::Texture1D(image);
    texture->setWrap(osg::Texture::WRAP_S, osg::Texture::REPEAT);
    texture->setFilter(osg::Texture::MIN_FILTER, osg::Texture::NEAREST);
    texture->setFilter(osg::Texture::MAG_FILTER, osg::Texture::NEAREST);
    return texture;
}

void applyStippleTexture(osg::StateSet& stateSet, GLushort pattern, unsigned unit) {
    constexpr float leastAlpha = 0.01f;
    stateSet.setTextureAttributeAndModes(unit, makeStippleTexture(pattern), protectedOn);
    stateSet.setTextureAttribute(unit, new osg::TexEnv(osg::TexEnv::MODULATE));
    stateSet.setAttributeAndModes(new osg::AlphaFunc(osg::AlphaFunc::GREATER, leastAlpha), protectedOn);
}

bool isWideLineGLCapable(float glVersion, bool stippledWithTexCoords) {
    using kzutils::GraphicsPrefs;
    return GraphicsPrefs::getPref(GraphicsPrefs::WideLineStrips) == 1 &&
           glVersion >= (stippledWithTexCoords ? 2.1f : 1.1f);
}

/// Whether OpenGL's own wide lines are not to be trusted, whatever the preference.
bool needsStrips(const GLVersionInfo& gl, bool stippled) {
    const auto vendorIs = [&](const char* name) { return gl.getVendor().find(name) != std::string::npos; };
    return vendorIs("ATI") || vendorIs("AMD") ||
           (stippled && services::Graphics::State::OpenGLState::instance().isSoftwareOpenGL());
}

/// The half size, in clip coordinates, of the view with a margin of this many pixels.
double wideLineClipExpansion(const osg::Viewport& viewport, double margin) {
    const double half = std::min(viewport.width(), viewport.height()) / 2;
    return half > 0 ? (half + margin) / half : 1;
}

} // namespace

void WideLineGeometryDrawImpl::setFrame(const GLVersionInfo& gl, const PictureWindow& window) {
    strips_ = needsStrips(gl, stroke_.isStippled()) ||
              isWideLineGLCapable(gl.getGLVersion(), stroke_.stippleUnit > 0);
    window_ = window;
}

WideLineGeometryDrawImpl::Recipe WideLineGeometryDrawImpl::makeRecipe(const osg::State& state,
                                                                      const osg::Geometry& line) const {
    Recipe recipe{strips_, stroke_};
    recipe.stroke.width = getLineWidth(*line.getStateSet());

    // A corner outside a tile may still reach into it with its mitre.
    const bool mitred = strips_ && stroke_.join == WideLineUserData::Join::Miter;
    const double margin = recipe.stroke.width * (mitred ? miterLimit : 1);
    const auto clipping = findUserData<SoftwareClippingValues>(line);
    const bool useSoftwareClipPlanes =
        clipping && clipping->getIntegerValue() == SoftwareClippingValues::Mode::WithPlanes;
    const osg::Viewport& viewport = *state.getCurrentViewport();
    recipe.region = makeClipRegion(state, line, useSoftwareClipPlanes ? clipping.get() : nullptr,
                                   wideLineClipExpansion(viewport, margin));

    recipe.view = {recipe.region.modelViewProjection, {viewport.width(), viewport.height()}, window_};
    return recipe;
}

void WideLineGeometryDrawImpl::drawImplementation(osg::RenderInfo& renderInfo,
                                                  const osg::Drawable* drawable) const {
    const osg::Geometry& line = *drawable->asGeometry();
    if (Recipe recipe = makeRecipe(*renderInfo.getState(), line); recipe != recipe_) {
        // A dash's place belongs to the whole line, wherever the view cuts it.
        LineDistances measured;
        if (recipe.strips && recipe.stroke.isStippled())
            measured = measureWideLines(line, recipe.stroke, recipe.view);
        osg::ref_ptr<osg::Geometry> clipped;
        LineDistances left;
        if (!recipe.region.contains(line.getBoundingBox())) {
            clipped = new osg::Geometry;
            ClipGeometryInput input(line);
            input.distances = measured.vertices;
            input.loopLengths = measured.loopLengths;
            clipGeometry(input, recipe.region, *clipped, &left.vertices);
        }
        // Made while the old one lives: the drawing state knows arrays by their addresses.
        substitute_ = recipe.strips ? buildWideLineGeometry(clipped ? *clipped : line, recipe.stroke,
                                                            recipe.view, clipped ? left : measured)
                                    : clipped;
        recipe_ = std::move(recipe);
    }
    (substitute_ ? *substitute_ : line).drawImplementation(renderInfo);
}

void installWideLineDrawing(osg::Geode& geode, Stroke stroke) {
    if (geode.getNumDrawables() == 0)
        return;
    osg::Geometry& first = *geode.getDrawable(0)->asGeometry();
    osg::StateSet& stateSet = *first.getStateSet();
    disableClipPlanes(stateSet);
    if (stateSet.getMode(GL_LINE_STIPPLE) & osg::StateAttribute::ON) {
        const auto& stipple =
            *static_cast<const osg::LineStipple*>(stateSet.getAttribute(osg::StateAttribute::LINESTIPPLE));
        stroke.stippleLength = static_cast<double>(stipple.getFactor()) * stippleBits;
        // The unit after the line's own texture is taken while its camera is peeled.
        stroke.stippleUnit = first.getTexCoordArray(0) ? DepthPeelingControls::getTextureUnit() + 1 : 0;
        applyStippleTexture(stateSet, stipple.getPattern(), stroke.stippleUnit);
    }

    for (unsigned i = 0; i < geode.getNumDrawables(); ++i) {
        osg::Drawable& drawable = *geode.getDrawable(i);
        drawable.setDrawCallback(new WideLineGeometryDrawImpl(stroke));
        // Its bound is that of the centre line, and may miss a view that the stroke reaches into.
        drawable.setCullingActive(false);
    }
}

} // namespace kz::openscenegraph
