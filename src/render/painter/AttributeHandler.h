#pragma once

#include "render/painter/MergedStateSet.h"
#include "services/Level.h"

#include <string_view>

namespace osg {
class CullFace;
class Depth;
class Light;
class LightModel;
class LineStipple;
class LineWidth;
class Material;
class Point;
class Scissor;
class Texture;
} // namespace osg

namespace kz::openscenegraph {

class AVCStateAttribute;

/// Hands each attribute and mode of a list to the handler for its kind. What has no handler, or one that is
/// not overridden, is unsupported: at `Level::Info` if a picture can do without it, else at `Level::Warning`.
class AttributeHandler {
public:
    using Level = Orvanta::System::Level;
    using ModeValue = osg::StateAttribute::GLModeValue;

    virtual ~AttributeHandler() = default;

    void handleAttributes(const MergedStateSet::AttributeList& attributes);
    void handleModes(const MergedStateSet::ModeList& modes);

    /// Empty for a mode that has none.
    static std::string_view modeName(GLenum mode);

protected:
    virtual void handleTexture(osg::Texture& texture);
    virtual void handleMaterial(osg::Material& material);
    virtual void handleLight(osg::Light& light);
    virtual void handleLightModel(osg::LightModel& model);
    virtual void handlePoint(osg::Point& point);
    virtual void handleLineWidth(osg::LineWidth& width);
    virtual void handleLineStipple(osg::LineStipple& stipple);
    virtual void handleCullFace(osg::CullFace& cullFace);
    virtual void handleDepth(osg::Depth& depth);
    virtual void handleScissor(osg::Scissor& scissor);
    virtual void handleAlignVertexCenters(AVCStateAttribute& alignment);

    virtual void handleLightMode(GLenum mode, ModeValue, int /*number*/) { warnOfMode(mode); }
    virtual void handleClipPlaneMode(GLenum mode, ModeValue, int /*number*/) { warnOfMode(mode); }
    virtual void handleCullFaceMode(GLenum mode, ModeValue) { warnOfMode(mode); }
    virtual void handleScissorTestMode(GLenum mode, ModeValue) { warnOfMode(mode); }
    virtual void handleLightingMode(GLenum mode, ModeValue) { warnOfMode(mode); }
    virtual void handleColorMaterialMode(GLenum mode, ModeValue) { warnOfMode(mode); }

    virtual void unsupportedAttribute(const osg::StateAttribute& attribute, Level level) = 0;
    virtual void unsupportedMode(GLenum mode, Level level) = 0;
    /// The attribute's type number belongs to a class that it is not of.
    virtual void wrongAttributeType(const char* expected, const osg::StateAttribute& attribute,
                                    Level level) = 0;

private:
    void handleAttribute(osg::StateAttribute::Type type, osg::StateAttribute& attribute);
    void handleMode(GLenum mode, ModeValue value);
    template <class Attribute>
    void dispatch(void (AttributeHandler::*handler)(Attribute&), const char* name,
                  osg::StateAttribute& attribute);
    void warnOfMode(GLenum mode) { unsupportedMode(mode, Level::Warning); }
};

} // namespace kz::openscenegraph
