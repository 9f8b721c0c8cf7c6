/*
 * Goes through the attributes and modes of a merged state set and passes them one by one to
 * virtual methods, chosen by type number or mode value. Attributes are cast to their class by
 * dispatch on the way, while modes travel with their value and, for lights and clip planes, with a
 * number. A handler that a subclass does not override ends in unsupportedAttribute or
 * unsupportedMode, which the subclass has to supply. What has no handler gets there too, with its
 * level taken from the two lists of quiet kinds. One attribute type is dropped without a report.
 */
#include "render/painter/AttributeHandler.h"

#include "lines_text/lines/AVCStateAttribute.h"
#include "peers/PeerState.h"

#include <osg/CullFace>
#include <osg/Depth>
#include <osg/Light>
#include <osg/LightModel>
#include <osg/LineStipple>
#include <osg/LineWidth>
#include <osg/Material>
#include <osg/Point>
#include <osg/Scissor>
#include <osg/Texture>

#include <algorithm>

namespace kz::openscenegraph {
namespace {

using Type = osg::StateAttribute::Type;

// None of these types has a case in handleAttribute, so they are looked up here from its default
// branch. A type that gets a case there no longer takes its level from this list: textures and
// depth, for example, are reported at Level::Info by their own handlers.
constexpr Type quietAttributes[] = {Type::POLYGONOFFSET, Type::ALPHAFUNC, Type::FRONTFACE, Type::SHADEMODEL,
                                    Type::TEXENV,        Type::BLENDFUNC, Type::VIEWPORT,  Type::PROGRAM};

// Looked up from the default branch of handleMode. An entry for a mode with a handler of its own,
// such as GL_CULL_FACE, would have no effect, because warnOfMode reports at Level::Warning
// whatever stands here.
constexpr GLenum quietModes[] = {GL_POINT_SMOOTH,
                                 GL_LINE_SMOOTH,
                                 GL_LINE_STIPPLE,
                                 GL_DEPTH_TEST,
                                 GL_NORMALIZE,
                                 GL_ALPHA_TEST,
                                 GL_BLEND,
                                 GL_TEXTURE_1D,
                                 GL_TEXTURE_2D,
                                 GL_TEXTURE_3D,
                                 GL_POLYGON_OFFSET_POINT,
                                 GL_POLYGON_OFFSET_LINE,
                                 GL_POLYGON_OFFSET_FILL};

constexpr GLenum lastClipPlaneMode = GL_CLIP_PLANE0 + 6;

struct NamedMode {
    GLenum mode;
    std::string_view name;
};

// The views point at string literals, so what modeName returns stays valid for the whole run. The
// table is searched from its start and needs no order, but of two entries for one mode only the
// first would be found.
constexpr NamedMode namedModes[] = {
    {GL_POINT_SMOOTH, "PointSmooth"},
    {GL_LINE_SMOOTH, "LineSmooth"},
    {GL_LINE_STIPPLE, "LineStipple"},
    {GL_CULL_FACE, "CullFace"},
    {GL_LIGHTING, "Lighting"},
    {GL_COLOR_MATERIAL, "ColorMaterial"},
    {GL_FOG, "Fog"},
    {GL_DEPTH_TEST, "DepthTest"},
    {GL_STENCIL_TEST, "StencilTest"},
    {GL_NORMALIZE, "Normalize"},
    {GL_ALPHA_TEST, "AlphaTest"},
    {GL_BLEND, "Blend"},
    {GL_SCISSOR_TEST, "ScissorTest"},
    {GL_TEXTURE_GEN_S, "TextureGenS"},
    {GL_TEXTURE_GEN_T, "TextureGenT"},
    {GL_TEXTURE_GEN_R, "TextureGenR"},
    {GL_TEXTURE_GEN_Q, "TextureGenQ"},
    {GL_TEXTURE_1D, "Texture1D"},
    {GL_TEXTURE_2D, "Texture2D"},
    {GL_TEXTURE_3D, "Texture3D"},
    {GL_POLYGON_OFFSET_POINT, "PolygonOffsetPoint"},
    {GL_POLYGON_OFFSET_LINE, "PolygonOffsetLine"},
    {GL_POLYGON_OFFSET_FILL, "PolygonOffsetFill"},
    {GL_COLOR_SUM, "ColorSum"},
    {GL_CLIP_PLANE0, "ClipPlane 0"},
    {GL_CLIP_PLANE1, "ClipPlane 1"},
    {GL_CLIP_PLANE2, "ClipPlane 2"},
    {GL_CLIP_PLANE3, "ClipPlane 3"},
    {GL_CLIP_PLANE4, "ClipPlane4"},
    {GL_CLIP_PLANE5, "ClipPlane5"},
    {GL_LIGHT0, "Light 0"},
    {GL_LIGHT1, "Light 1"},
    {GL_LIGHT2, "Light 2"},
    {GL_LIGHT3, "Light 3"},
    {GL_LIGHT4, "Light 4"},
    {GL_LIGHT5, "Light 5"},
    {GL_LIGHT6, "Light 6"},
    {GL_LIGHT7, "Light 7"},
};

// Serves both lists. Kind is deduced from the value and from the array, so the two must have the
// very same type. GL_BLEND is in quietModes and gives Level::Info; GL_FOG is not and gives
// Level::Warning.
template <class Kind, std::size_t Count>
AttributeHandler::Level levelOf(Kind kind, const Kind (&quietKinds)[Count]) {
    const bool quiet = std::ranges::find(quietKinds, kind) != std::end(quietKinds);
    return quiet ? AttributeHandler::Level::Info : AttributeHandler::Level::Warning;
}

} // namespace

// The first half of the key is the type number that picks the handler; the second half is not
// passed on. The attribute pointer of an entry is dereferenced here, so it must not be null.
void AttributeHandler::handleAttributes(const MergedStateSet::AttributeList& attributes) {
    for (const auto& [key, entry] : attributes)
        handleAttribute(key.first, *entry.first);
}

void AttributeHandler::handleModes(const MergedStateSet::ModeList& modes) {
    for (const auto& [mode, value] : modes)
        handleMode(mode, value);
}

std::string_view AttributeHandler::modeName(GLenum mode) {
    const auto* found = std::ranges::find(namedModes, mode, &NamedMode::mode);
    return found != std::end(namedModes) ? found->name : std::string_view();
}

// A type number does not prove the class, so the cast is checked, and a mismatch goes to
// wrongAttributeType instead of the handler. The call through a pointer to a virtual member still
// reaches a subclass's override. The cast needs complete classes, which is why the osg headers are
// included here although the class's own header gets by with forward declarations.
template <class Attribute>
void AttributeHandler::dispatch(void (AttributeHandler::*handler)(Attribute&), const char* name,
                                osg::StateAttribute& attribute) {
    if (auto* typed = dynamic_cast<Attribute*>(&attribute))
        (this->*handler)(*typed);
    else
        wrongAttributeType(name, attribute, Level::Warning);
}

void AttributeHandler::handleAttribute(Type type, osg::StateAttribute& attribute) {
    // Skipped in silence, unlike a type without a handler, which the default branch reports.
    if (type == afterSmoothingType)
        return;
    if (type == AVCStateAttribute::attributeType)
        return dispatch(&AttributeHandler::handleAlignVertexCenters, "AlignVertexCenters", attribute);
    switch (type) {
    case Type::TEXTURE: return dispatch(&AttributeHandler::handleTexture, "Texture", attribute);
    case Type::MATERIAL: return dispatch(&AttributeHandler::handleMaterial, "Material", attribute);
    case Type::LIGHT: return dispatch(&AttributeHandler::handleLight, "Light", attribute);
    case Type::LIGHTMODEL: return dispatch(&AttributeHandler::handleLightModel, "LightModel", attribute);
    case Type::POINT: return dispatch(&AttributeHandler::handlePoint, "Point", attribute);
    case Type::LINEWIDTH: return dispatch(&AttributeHandler::handleLineWidth, "LineWidth", attribute);
    case Type::LINESTIPPLE: return dispatch(&AttributeHandler::handleLineStipple, "LineStipple", attribute);
    case Type::CULLFACE: return dispatch(&AttributeHandler::handleCullFace, "CullFace", attribute);
    case Type::DEPTH: return dispatch(&AttributeHandler::handleDepth, "Depth", attribute);
    case Type::SCISSOR: return dispatch(&AttributeHandler::handleScissor, "Scissor", attribute);
    default: return unsupportedAttribute(attribute, levelOf(type, quietAttributes));
    }
}

// The value is not examined here, so a mode that is switched off reaches its handler too. A
// handler that cares must test the value itself.
void AttributeHandler::handleMode(GLenum mode, ModeValue value) {
    if (GL_CLIP_PLANE0 <= mode && mode <= lastClipPlaneMode)
        return handleClipPlaneMode(mode, value, static_cast<int>(mode - GL_CLIP_PLANE0));
    // The light modes are consecutive, so the distance from the first is the light's number:
    // GL_LIGHT2 gives 2.
    if (GL_LIGHT0 <= mode && mode <= GL_LIGHT7)
        return handleLightMode(mode, value, static_cast<int>(mode - GL_LIGHT0));
    switch (mode) {
    case GL_CULL_FACE: return handleCullFaceMode(mode, value);
    case GL_LIGHTING: return handleLightingMode(mode, value);
    case GL_COLOR_MATERIAL: return handleColorMaterialMode(mode, value);
    case GL_SCISSOR_TEST: return handleScissorTestMode(mode, value);
    // The report carries the mode and a level but not the value.
    default: return unsupportedMode(mode, levelOf(mode, quietModes));
    }
}

// Like the defaults below, this only reports, so an override that does not call it also silences
// the report. The level agrees with the texture modes in quietModes.
void AttributeHandler::handleTexture(osg::Texture& texture) {
    unsupportedAttribute(texture, Level::Info);
}
void AttributeHandler::handleMaterial(osg::Material& material) {
    unsupportedAttribute(material, Level::Warning);
}
void AttributeHandler::handleLight(osg::Light& light) {
    unsupportedAttribute(light, Level::Warning);
}
void AttributeHandler::handleLightModel(osg::LightModel& model) {
    unsupportedAttribute(model, Level::Warning);
}
void AttributeHandler::handlePoint(osg::Point& point) {
    unsupportedAttribute(point, Level::Warning);
}
void AttributeHandler::handleLineWidth(osg::LineWidth& width) {
    unsupportedAttribute(width, Level::Warning);
}
// Warns although GL_LINE_STIPPLE is in quietModes: by default the attribute gives a warning and
// its mode only an info.
void AttributeHandler::handleLineStipple(osg::LineStipple& stipple) {
    unsupportedAttribute(stipple, Level::Warning);
}
void AttributeHandler::handleCullFace(osg::CullFace& cullFace) {
    unsupportedAttribute(cullFace, Level::Warning);
}
// Agrees with GL_DEPTH_TEST in quietModes, so by default neither the attribute nor its mode gives
// a warning.
void AttributeHandler::handleDepth(osg::Depth& depth) {
    unsupportedAttribute(depth, Level::Info);
}
void AttributeHandler::handleScissor(osg::Scissor& scissor) {
    unsupportedAttribute(scissor, Level::Warning);
}
void AttributeHandler::handleAlignVertexCenters(AVCStateAttribute& alignment) {
    unsupportedAttribute(alignment, Level::Warning);
}

} // namespace kz::openscenegraph
