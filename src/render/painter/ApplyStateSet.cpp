/*
 * Carries a merged state set over to the painter's renderer. Attributes and modes arrive through
 * handler callbacks: one adapter sets the general state, another converts the texture of unit 0,
 * and the base that they share adds what is not supported to an exception collection, filtered by
 * warning level. Attributes have to come before modes, since two of the mode callbacks read what
 * the material and the scissor left behind. The texture function comes last, because it depends on
 * the channels found in the texture.
 */
#include "render/painter/ApplyStateSet.h"

#include "kzcore/ExceptionCollection.h"
#include "kzcore/PainterRenderer.h"
#include "lines_text/lines/AVCStateAttribute.h"
#include "render/painter/AttributeHandler.h"
#include "render/painter/PainterTextures.h"
#include "render/painter/RendererValues.h"

#include <osg/CullFace>
#include <osg/FrontFace>
#include <osg/LightModel>
#include <osg/LineStipple>
#include <osg/LineWidth>
#include <osg/Material>
#include <osg/Point>
#include <osg/Scissor>
#include <osg/ShadeModel>
#include <osg/TexEnv>
#include <osg/TexMat>

#include <optional>
#include <string>

namespace kz::openscenegraph {
namespace {

using Type = osg::StateAttribute::Type;

/// A scaled texture has one, which departs from the identity only inside an OpenGL context.
bool isIdentityTexMat(const osg::StateAttribute& attribute) {
    const auto* texMat = dynamic_cast<const osg::TexMat*>(&attribute);
    return texMat && texMat->getMatrix().isIdentity();
}

// Overrides just the callbacks for what is not supported, so it can also be used by itself, as it
// is for the texture units after the first. It keeps references, so the renderer and the
// collection must outlive it.
class RenAdapterBase : public AttributeHandler {
public:
    RenAdapterBase(PainterRenderer& renderer, renderer::ExceptionCollection& exceptions)
        : renderer_(renderer), exceptions_(exceptions) {}

protected:
    PainterRenderer& renderer_;

private:
    void unsupportedAttribute(const osg::StateAttribute& attribute, Level level) override {
        // An identity texture matrix changes nothing in the picture, so leaving it out is not
        // worth a report.
        if (isWanted(level) && !isIdentityTexMat(attribute))
            reportUnhandled(std::string("Attribute ") + attribute.className());
    }
    void unsupportedMode(GLenum mode, Level level) override {
        if (!isWanted(level))
            return;
        // A mode without a name goes by its decimal number: for an unnamed mode 5 the text begins
        // with "Mode 5 is not handled".
        const std::string name(modeName(mode));
        reportUnhandled("Mode " + (name.empty() ? std::to_string(mode) : name));
    }
    void wrongAttributeType(const char* expected, const osg::StateAttribute&, Level level) override {
        if (isWanted(level))
            report(std::string("Attribute not of correct type ") + expected);
    }

    // The collection's level is a lower bound that still counts: a message of exactly that level
    // is reported.
    bool isWanted(Level level) const { return exceptions_.getWarningLevel() <= level; }
    void report(std::string text) { exceptions_.addException(NotImplementedException(std::move(text))); }
    void reportUnhandled(const std::string& what) {
        report(what + " is not handled in the current renderer.");
    }

    renderer::ExceptionCollection& exceptions_;
};

renderer::ColorMaterialMode toColorMaterialMode(osg::Material::ColorMode mode) {
    using Mode = renderer::ColorMaterialMode;
    switch (mode) {
    case osg::Material::EMISSION: return Mode::Emission;
    case osg::Material::AMBIENT: return Mode::Ambient;
    case osg::Material::DIFFUSE: return Mode::Diffuse;
    case osg::Material::SPECULAR: return Mode::Specular;
    case osg::Material::AMBIENT_AND_DIFFUSE: return Mode::AmbientAndDiffuse;
    // Takes in osg::Material::OFF, which has no case above.
    default: return Mode::Off;
    }
}

/// Every switch starts off, so a mode that inherits needs no case of its own.
bool isOn(AttributeHandler::ModeValue value) {
    // The value is a set of bits, so it must not be compared with ON: ON with OVERRIDE is 1 | 2 =
    // 3, and 3 & 1 is still on, while INHERIT, 8, gives 0.
    return value & osg::StateAttribute::ON;
}

class RenAdapter final : public RenAdapterBase {
public:
    using RenAdapterBase::RenAdapterBase;

private:
    void handleMaterial(osg::Material& material) override {
        renderer_.setMaterial(makeMaterial(material));
        renderer_.setColorMaterialMode(toColorMaterialMode(material.getColorMode()));
        // Kept for handleColorMaterialMode, which runs later and would otherwise let a mode that
        // is off undo the switch below.
        materialTakesColors_ = material.getColorMode() != osg::Material::OFF;
        renderer_.setColorMaterialEnabled(materialTakesColors_);
    }
    /// A light attribute has no position; it reaches the renderer through the light list.
    void handleLight(osg::Light&) override {}
    void handleLightModel(osg::LightModel& model) override {
        renderer_.setAmbientLight(makeRadiance(model.getAmbientIntensity()));
        renderer_.setTwoSidedLighting(model.getTwoSided());
        renderer_.setLocalViewer(model.getLocalViewer());
        renderer_.setSeparateSpecular(model.getColorControl() == osg::LightModel::SEPARATE_SPECULAR_COLOR);
    }
    void handlePoint(osg::Point& point) override { renderer_.setPointSize(point.getSize()); }
    void handleLineWidth(osg::LineWidth& width) override { renderer_.setLineWidth(width.getWidth()); }
    void handleLineStipple(osg::LineStipple& stipple) override {
        renderer_.setLineStipple(stipple.getPattern(), stipple.getFactor());
    }
    void handleCullFace(osg::CullFace& cullFace) override {
        renderer_.setCullBackFaces(cullFace.getMode() == osg::CullFace::BACK);
    }
    void handleScissor(osg::Scissor& s) override {
        // A width of -1 leaves the renderer's rectangle alone and, through the flag, keeps the
        // scissor test off. A width of 0 is not crossed and is passed on.
        scissorCrossed_ = s.width() < 0 || s.height() < 0;
        if (!scissorCrossed_)
            renderer_.setScissorRectangle(
                gui_objects::Rectangle2i::fromSize(s.x(), s.y(), s.width(), s.height()));
    }
    void handleAlignVertexCenters(AVCStateAttribute& alignment) override {
        renderer_.setAlignVertexCenters(alignment.isAligned());
    }

    void handleLightMode(GLenum, ModeValue value, int number) override {
        renderer_.setLightEnabled(number, isOn(value));
    }
    void handleClipPlaneMode(GLenum, ModeValue value, int number) override {
        // The number comes second here but first for a light. As bool and int convert into each
        // other, the compiler may not notice a swap.
        renderer_.setClipPlaneEnabled(isOn(value), number);
    }
    void handleCullFaceMode(GLenum, ModeValue value) override { renderer_.setCullFaceEnabled(isOn(value)); }
    void handleScissorTestMode(GLenum, ModeValue value) override {
        renderer_.setScissorEnabled(isOn(value) && !scissorCrossed_);
    }
    void handleLightingMode(GLenum, ModeValue value) override { renderer_.setLightingEnabled(isOn(value)); }
    /// In OpenGL a material switches this mode on by itself, behind the back of the state sets.
    void handleColorMaterialMode(GLenum, ModeValue value) override {
        renderer_.setColorMaterialEnabled(isOn(value) || materialTakesColors_);
    }

    // The two flags take what an attribute said over to its mode. Without the attribute they stay
    // false and the mode alone decides. Each state set gets a new adapter, so that no flag reaches
    // the next set.
    bool materialTakesColors_ = false;
    bool scissorCrossed_ = false;
};

class RenTextureAdapter final : public RenAdapterBase {
public:
    using RenAdapterBase::RenAdapterBase;

    /// Of the texture handled, if there was one.
    std::optional<TexelChannels> getChannels() const { return channels_; }

private:
    void handleTexture(osg::Texture& texture) override { channels_ = convertTexture(renderer_, texture); }

    // Stays empty when unit 0 has no texture, and applyStateSet then sets no texture function.
    std::optional<TexelChannels> channels_;
};

/// OpenGL's texture functions of its fixed pipeline; nothing for one that the painter has not.
std::optional<gui_objects::TextureFunction> findTextureFunction(osg::TexEnv::Mode mode,
                                                                TexelChannels channels) {
    using gui_objects::TexelUse;
    // Intensity counts as both colour and alpha. A part that the texture lacks keeps the
    // fragment's value: under MODULATE, Alpha gives Keep for colour and Modulate for alpha, and
    // Rgb gives the reverse.
    const bool hasColor = channels != TexelChannels::Alpha;
    const bool hasAlpha = channels == TexelChannels::Alpha || channels == TexelChannels::LuminanceAlpha ||
                          channels == TexelChannels::Intensity || channels == TexelChannels::Rgba;
    const auto onColor = [&](TexelUse use) { return hasColor ? use : TexelUse::Keep; };
    const auto onAlpha = [&](TexelUse use) { return hasAlpha ? use : TexelUse::Keep; };
    switch (mode) {
    case osg::TexEnv::MODULATE: return {{onColor(TexelUse::Modulate), onAlpha(TexelUse::Modulate)}};
    case osg::TexEnv::REPLACE: return {{onColor(TexelUse::Replace), onAlpha(TexelUse::Replace)}};
    case osg::TexEnv::ADD:
        // Adding concerns the colour, while alpha is still multiplied: Rgba gives Add and
        // Modulate. Intensity is the exception and adds to both.
        return {{onColor(TexelUse::Add),
                 channels == TexelChannels::Intensity ? TexelUse::Add : onAlpha(TexelUse::Modulate)}};
    case osg::TexEnv::DECAL: {
        // OpenGL defines it only for colours, and Mesa leaves the others as they are.
        const bool colors = channels == TexelChannels::Rgb || channels == TexelChannels::Rgba ||
                            channels == TexelChannels::Red || channels == TexelChannels::RedGreen;
        // The fragment's own alpha stays, even where the texture has one.
        return {{colors ? TexelUse::Decal : TexelUse::Keep, TexelUse::Keep}};
    }
    default: return std::nullopt;
    }
}

/// Reports an environment that the painter does not have, and modulates in its place.
void applyTextureFunction(PainterRenderer& renderer, const MergedStateSet& stateSet, TexelChannels channels,
                          renderer::ExceptionCollection& exceptions) {
    // Looked up by the base class, because attributes of other classes, such as
    // osg::TexEnvCombine, share this type and have to be noticed too.
    const auto* attribute = stateSet.findTextureAttribute<osg::StateAttribute>(Type::TEXENV);
    const auto* environment = dynamic_cast<const osg::TexEnv*>(attribute);
    const osg::TexEnv::Mode mode = environment ? environment->getMode() : osg::TexEnv::MODULATE;
    // Three cases: no attribute means MODULATE, OpenGL's own default; an osg::TexEnv is looked up
    // by its mode; an attribute of another class has no function here.
    auto function = attribute && !environment ? std::nullopt : findTextureFunction(mode, channels);
    if (!function) {
        // A null environment implies an attribute at this point: without one the mode would be
        // MODULATE, which has a function for any channels, and this block would not be entered.
        const std::string feature = !environment ? std::string("osg::") + attribute->className()
                                    : mode == osg::TexEnv::BLEND
                                        ? "osg::TexEnv::BLEND"
                                        : "osg::TexEnv::Mode " + std::to_string(mode);
        if (exceptions.getWarningLevel() <= AttributeHandler::Level::Warning)
            exceptions.addException(NotImplementedException(feature));
        // Done whether or not the report was wanted. MODULATE gives a function for any channels,
        // so the dereference below has a value.
        function = findTextureFunction(osg::TexEnv::MODULATE, channels);
    }
    renderer.setTextureFunction(*function);
}

/// The renderer has only part of these kinds of state, but it is the part on which a figure's look depends.
void applyQuietState(PainterRenderer& renderer, const MergedStateSet& stateSet) {
    renderer.setBlendingEnabled(stateSet.isOn(GL_BLEND));
    renderer.setPointSmoothing(stateSet.isOn(GL_POINT_SMOOTH));
    // Without this attribute the renderer keeps the shading that the reset left.
    if (const auto* shading = stateSet.find<osg::ShadeModel>(Type::SHADEMODEL))
        renderer.setSmoothShading(shading->getMode() == osg::ShadeModel::SMOOTH);

    const auto* front = stateSet.find<osg::FrontFace>(Type::FRONTFACE);
    if (front && front->getMode() == osg::FrontFace::COUNTER_CLOCKWISE)
        renderer.setFrontFace(renderer::Winding::CounterClockwise);
}

} // namespace

void applyStateSet(PainterRenderer& renderer, const MergedStateSet& stateSet,
                   renderer::ExceptionCollection& exceptions) {
    // What follows mostly sets just what the state set names. Without the reset, a light that one
    // set switched on would still shine for a later set that does not mention it.
    renderer.resetAttributes();

    RenAdapter adapter(renderer, exceptions);
    // In the other order, a scissor of width -1 would have its test switched on before
    // scissorCrossed_ was set, and a material's colour mode would be unknown to the mode callback.
    adapter.handleAttributes(stateSet.getAttributeList());
    adapter.handleModes(stateSet.getModeList());

    // Only the coordinates of the first unit reach the renderer, so the textures of the others must not.
    RenTextureAdapter firstUnit(renderer, exceptions);
    RenAdapterBase otherUnits(renderer, exceptions);
    const auto& units = stateSet.getTextureAttributeList();
    for (std::size_t unit = 0; unit < units.size(); ++unit)
        (unit == 0 ? firstUnit : otherUnits).handleAttributes(units[unit]);
    // The modes of unit 0 go to the base adapter as well, since RenTextureAdapter adds a callback
    // for the texture attribute alone.
    for (const MergedStateSet::ModeList& modes : stateSet.getTextureModeList())
        otherUnits.handleModes(modes);

    applyQuietState(renderer, stateSet);
    if (const std::optional<TexelChannels> channels = firstUnit.getChannels())
        applyTextureFunction(renderer, stateSet, *channels, exceptions);
}

} // namespace kz::openscenegraph
