/*
 * Hands geometries and texts to a renderer that keeps its settings between calls, so each drawing
 * needs its setup first. For a geometry, `setGeometryArrays` describes the vertex arrays, and
 * `drawPrimitiveSet` or `drawPrimitive` then names vertices by their index in them. Line caps and
 * joins are set apart from that, by `applyLineStyles`. A text takes a path of its own, which
 * replaces the vertex data with its corners.
 */
#include "render/painter/RendererDrawing.h"

#include "kzcore/PainterRenderer.h"
#include "lines_text/text/TextDrawable.h"
#include "render/painter/MergedStateSet.h"
#include "render/painter/RendererValues.h"
#include "scene/RenderingExceptions.h"

#include <osg/Material>

namespace kz::openscenegraph {
namespace {

using gui_objects::LineCap;
using gui_objects::LineJoin;
using renderer::ArrayDesc;
using renderer::Binding;
using renderer::ColorKind;

LineCap toLineCap(WideLineUserData::Cap cap) {
    switch (cap) {
    case WideLineUserData::Cap::Square: return LineCap::Square;
    case WideLineUserData::Cap::Round: return LineCap::Round;
    default: return LineCap::Butt;
    }
}

LineJoin toLineJoin(WideLineUserData::Join join) {
    switch (join) {
    case WideLineUserData::Join::Bevel: return LineJoin::Bevel;
    case WideLineUserData::Join::Round: return LineJoin::Round;
    default: return LineJoin::Miter;
    }
}

// The description points at the positions and does not copy them, so they must stay in place while
// it is in use. An empty span gives a count of zero.
ArrayDesc describePositions(std::span<const osg::Vec3f> positions) {
    return {ArrayDesc::Kind::Float, positions.size(), osg::Vec3f::num_components, positions.data()};
}

bool isBound(const osg::Array* array) {
    return array && array->getBinding() != osg::Array::BIND_OFF;
}

// Sets nothing when there are neither bound colours nor a material with its colour mode off. The
// renderer is then left as `clearVertexData` made it.
void setColors(PainterRenderer& renderer, const osg::Array* colors, const MergedStateSet& stateSet) {
    // A material that ignores vertex colours gives the alpha when lit, and the colour when there are none.
    const auto* material = stateSet.find<osg::Material>(osg::StateAttribute::MATERIAL);
    if (material && material->getColorMode() == osg::Material::OFF &&
        (!isBound(colors) || stateSet.isOn(GL_LIGHTING))) {
        // One colour serves all vertices, hence the count of 1 and the overall binding. Unlit
        // geometry with bound colours does not come here but uses its own colours below.
        const osg::Vec4& diffuse = material->getDiffuse(osg::Material::FRONT);
        renderer.setColorData({ArrayDesc::Kind::Float, 1, osg::Vec4::num_components, diffuse.ptr()},
                              Binding::Overall, ColorKind::RGBA);
    } else if (isBound(colors)) {
        if (colors->getType() != osg::Array::Vec4ubArrayType &&
            colors->getType() != osg::Array::Vec4ArrayType)
            throw NotImplementedException("Geometry::ColorArray::<unknown>");
        renderer.setColorData(makeArrayDesc(*colors), toBindingCode(colors->getBinding()), ColorKind::RGBA);
    }
}

void setTextureCoordinates(PainterRenderer& renderer, const osg::Array& coordinates) {
    const osg::Array::Type type = coordinates.getType();
    if (type != osg::Array::FloatArrayType && type != osg::Array::Vec2ArrayType)
        throw NotImplementedException("Geometry::TexCoordArray::<unknown>");
    // Goes through the same call as the colours. A single float looks up the colormap and a pair
    // the texture, and either is taken per vertex, whatever binding the array states.
    renderer.setColorData(makeArrayDesc(coordinates), Binding::PerVertex,
                          type == osg::Array::FloatArrayType ? ColorKind::Colormapped
                                                             : ColorKind::TextureMapped);
}

void setNormals(PainterRenderer& renderer, const osg::Array& normals) {
    if (normals.getType() != osg::Array::Vec3ArrayType)
        throw NotImplementedException("Geometry::NormalArray::<unknown>");
    renderer.setNormalData(makeArrayDesc(normals), toBindingCode(normals.getBinding()));
}

} // namespace

// Looks at the first parent only, so a drawable shared by several parents takes its style from
// that one. Gives null without a parent or without a style on it.
osg::ref_ptr<WideLineUserData> findWideLineUserData(const osg::Drawable& drawable) {
    return drawable.getNumParents() > 0 ? findUserData<WideLineUserData>(*drawable.getParent(0)) : nullptr;
}

void applyLineStyles(PainterRenderer& renderer, const osg::Geometry& geometry, bool atEnd) {
    const auto style = findWideLineUserData(geometry);
    // The style's own cap is used only at an end of the line. Elsewhere a styled line gets round
    // caps, and a line without a style has butt caps throughout.
    renderer.setLineCap(!style  ? LineCap::Butt
                        : atEnd ? toLineCap(style->getSecondaryMode())
                                : LineCap::Round);
    renderer.setLineJoin(style ? toLineJoin(style->getPrimaryMode()) : LineJoin::Miter);
}

void setGeometryArrays(PainterRenderer& renderer, const osg::Geometry& geometry,
                       const MergedStateSet& stateSet) {
    // Must come first, since the colours, coordinates and normals below are set only when the
    // geometry has them, and would otherwise remain from the one before.
    renderer.clearVertexData();
    renderer.setVertexData(describePositions(getPositions(geometry)));
    setColors(renderer, geometry.getColorArray(), stateSet);
    if (const osg::Array* coordinates = geometry.getTexCoordArray(0))
        setTextureCoordinates(renderer, *coordinates);
    // An array whose binding is off counts as absent, so its type is not checked either.
    if (const osg::Array* normals = geometry.getNormalArray(); isBound(normals))
        setNormals(renderer, *normals);
}

// The number of vertices picks the call, and indices beyond that number are ignored. Only a
// segment uses `lengthBefore`.
void drawPrimitive(PainterRenderer& renderer, const Primitive& primitive, double lengthBefore) {
    const auto [a, b, c, d] = primitive.indices;
    switch (primitive.numVertices) {
    case 1: return renderer.drawPoint(primitive.number, a);
    case 2: return renderer.drawLine(primitive.number, a, b, lengthBefore);
    case 3: return renderer.drawTriangle(primitive.number, a, b, c);
    default: return renderer.drawQuad(primitive.number, a, b, c, d);
    }
}

// Strips, loops and fans go to the renderer whole, under the number 0. Separate primitives go one
// by one, numbered from 0: seven indices of `GL_TRIANGLES` make two calls, and the last index is
// left out.
void drawPrimitiveSet(PainterRenderer& renderer, const PrimitiveRun& run) {
    switch (run.getMode()) {
    case GL_LINE_STRIP: return renderer.drawLineStrip(0, run.getIndices());
    case GL_LINE_LOOP: return renderer.drawLineLoop(0, run.getIndices());
    case GL_TRIANGLE_STRIP: return renderer.drawStripOrFan(0, run.getIndices(), renderer::StripKind::Strip);
    case GL_TRIANGLE_FAN: return renderer.drawStripOrFan(0, run.getIndices(), renderer::StripKind::Fan);
    case GL_QUAD_STRIP: {
        // OpenGL makes nothing of a vertex without a partner.
        const std::vector<unsigned> indices = run.getIndices();
        // Of seven indices 7 / 2 * 2 = 6 remain, and the four triangles of that strip cover its
        // two quadrilaterals. The indices need a named variable because the span only views them.
        return renderer.drawStripOrFan(0, std::span(indices).first(indices.size() / 2 * 2),
                                       renderer::StripKind::Strip);
    }
    case GL_POINTS:
    case GL_LINES:
    case GL_TRIANGLES:
    case GL_QUADS:
        for (unsigned i = 0, count = run.myGetNumPrimitives(); i < count; ++i)
            drawPrimitive(renderer, run.getPrimitive(i));
        return;
    case GL_POLYGON:
        throw NotImplementedException(
            "kz::OsgRendererAdapter::drawPrimitiveSet # osg::PrimitiveSet::POLYGON");
    default:
        throw NotImplementedException(
            "kz::OsgRendererAdapter::drawPrimitiveSet # kz::osgPrimitiveSet::<unknown>");
    }
}

// Passes every setting for each text, with a flag where a background or edge may be absent, so
// that none carries over from the text before. All of them must be in place before `drawStrings`.
void drawTextDrawable(const TextDrawable& text, PainterRenderer& renderer) {
    renderer.clearVertexData();
    renderer.setVertexData(describePositions({text.getCornerPoints(), TextDrawable::Corners().size()}));
    renderer.setLineJoin(LineJoin::Miter);
    renderer.setTextHandlerFlag(text.getTextHandlerFlag());
    renderer.setTextPixelsPerPoint(text.getPixelsPerPoint());
    renderer.setTextBackground(text.hasBackgroundColor(), text.getBackgroundColor());
    renderer.setTextEdge(text.hasEdgeColor(), text.getEdgeColor());
    const osg::Vec3f position = text.getPosition();
    renderer.setTextPosition(position.x(), position.y(), position.z());
    renderer.setTextRotation(text.getRotation());
    renderer.setTextAlignment(text.getHorizontalAlignment(), text.getVerticalAlignment());
    renderer.setTextFont(text.getFont());
    renderer.setTextInterpreter(text.getInterpreter());
    renderer.setTextColor(text.getColor());
    // The cull cannot tell apart the copies of a text that several markers share.
    renderer.setTextClipping(text.getClipTest());
    renderer.drawStrings(text.getStrings());
    // Checked after drawing, so a text that is too large has already gone to the renderer when the
    // exception leaves.
    if (text.isTooLarge())
        throw describeTooLarge();
}

} // namespace kz::openscenegraph
