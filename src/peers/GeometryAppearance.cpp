/*
 * Turns a primitive's colours and normals into arrays for the chunking and an Appearance for the
 * state set. setupAppearance makes an AppearanceReader for one call, which checks array shapes
 * against the VertexLayout, expands the values by vertex index or over whole primitives, and hands
 * them on with their binding. What no array carries, such as a single object colour, a texture or
 * the shade model, goes into the Appearance. Colours are read before normals, as both set the
 * shade model and the normals have the last word.
 */
#include "peers/GeometryAppearance.h"

#include "arrays/Conversions.h"
#include "arrays/GeometryChunking.h"
#include "arrays/TexCoordArrays.h"
#include "graphics/UpdateState.h"
#include "peers/PropertyErrors.h"

namespace kz::openscenegraph {
namespace {

using graphics::primitive::world::GeometryPrimitive;

// Throws unless the array has exactly count columns when read as Element. The setup methods call
// it before they expand or copy values, so a mismatch never reaches the chunking.
template <class Element>
void checkColumns(const vyArray* array, std::size_t count) {
    if (columnsOf<Element>(array).size() != count)
        throw gui_objects::InvalidArrayShapeException();
}

/// A colormap is a plain matrix: an image has pages.
osg::ref_ptr<ScaledTexture1D> createColormapTexture(const vyArray* colormap) {
    if (vyGetNumberOfDimensions(colormap) != 2)
        throw gui_objects::InvalidArrayShapeException();
    return createScaledTexture1D(colormap);
}

class AppearanceReader {
public:
    AppearanceReader(const GeometryPrimitive& primitive, const VertexLayout& layout, const UpdateState& state,
                     GeometryChunking& chunking)
        : primitive_(primitive), layout_(layout), state_(state), chunking_(chunking) {}

    Appearance read() {
        readProperty("ColorData", [this] { setupColors(); });
        // Without lighting the normals are not looked at, so bad ones raise no error and lit stays
        // false.
        if (state_.isLightingOn())
            readProperty("NormalData", [this] { setupNormals(); });
        return appearance_;
    }

private:
    struct Attribute {
        osg::ref_ptr<osg::Array> array;
        AttributeBinding binding;
    };

    const vyArray* colors() const { return primitive_.getColorData().getPtr(); }
    const vyArray* normals() const { return primitive_.getNormalData().getPtr(); }
    const vyArray* indices() const { return primitive_.getVertexIndices().getPtr(); }

    void setupColors() {
        switch (primitive_.getColorBinding()) {
        case ColorBinding::Object: setupObjectColor(); break;
        case ColorBinding::Discrete:
            // Returns rather than breaks, so no colours are set and the shade model stays FLAT
            // unless normals change it. The normals are still read after the report.
            if (layout_.hasStrips)
                return reportDiscreteColorsOnStrips();
            setupDiscreteColors();
            break;
        case ColorBinding::Interpolated: setupInterpolatedColors(); break;
        // ColorBinding::None would end here too, but GeometryPeerCreator::isRenderable turns it
        // away before setupAppearance is called.
        default: throw makePropertyException("ColorBinding", InvalidBindingException());
        }
        appearance_.shadeModel = osg::ShadeModel::SMOOTH;
    }

    void setupObjectColor() {
        requireTrueColors();
        checkColumns<osg::Vec4ub>(colors(), 1);
        copyColorsToVec4f(&appearance_.objectColor.emplace(), colors(), 1, 0);
    }

    void setupDiscreteColors() {
        requireTrueColors();
        setColors(readPerPrimitive<osg::Vec4ub>(colors(), expandPerPrimitiveColors));
    }

    void setupInterpolatedColors() {
        if (primitive_.getColorType() == ColorType::Colormapped)
            return setupColormap();
        if (primitive_.getColorType() == ColorType::TextureMapped)
            return setupTextureMap();
        requireTrueColors();
        // Interpolated values are counted against numColumns, before the indices spread them;
        // discrete ones are counted against numPrimitives.
        checkColumns<osg::Vec4ub>(colors(), layout_.numColumns);
        setColors({expandVec4ubData(colors(), indices()), AttributeBinding::PerVertex});
    }

    void setupColormap() {
        if (colors() && !primitive_.getColorData().isColormapped())
            throw gui_objects::InvalidArrayShapeException();
        checkColumns<float>(colors(), layout_.numColumns);
        const osg::Texture* texture = loadTexture(createColormapTexture);
        setTexCoords<TexCoordArray1D>(expandTexCoord1DData(colors(), indices(),
                                                           CopiedTexCoordArray1D::ArrayFactory(texture),
                                                           SharedTexCoordArray1D::ArrayFactory(texture)));
    }

    void setupTextureMap() {
        checkColumns<osg::Vec2f>(colors(), layout_.numColumns);
        const osg::Texture* texture = loadTexture(createScaledTexture2D);
        setTexCoords<TexCoordArray2D>(expandTexCoord2DData(colors(), indices(),
                                                           CopiedTexCoordArray2D::ArrayFactory(texture),
                                                           SharedTexCoordArray2D::ArrayFactory(texture)));
    }

    /// Null when the primitive has no image.
    const osg::Texture* loadTexture(auto createTexture) {
        const auto* texture = ombix::getPart<graphics::primitive::world::Texture>(primitive_.getTexture());
        if (const vyArray* image = texture ? texture->getImageData() : nullptr)
            appearance_.texture = readProperty("CData", [&] { return createTexture(image); });
        // A plain pointer is enough for the callers, since appearance_ keeps the texture alive
        // while the coordinates are built.
        return appearance_.texture;
    }

    // Object and discrete bindings come here whatever the colour type, so this is where a colormap
    // or texture that is not interpolated is refused. A value that matches no case falls past the
    // switch to the last throw.
    void requireTrueColors() const {
        switch (primitive_.getColorType()) {
        case ColorType::TrueColor:
        case ColorType::TrueColorAlpha: return;
        case ColorType::Colormapped:
        case ColorType::TextureMapped: throw kz::NotImplementedException();
        }
        throw makePropertyException("ColorType", InvalidColorTypeException());
    }

    void reportDiscreteColorsOnStrips() const {
        state_.reportException(makeSceneNodeException(
            primitive_.getCOSReference(),
            makePropertyException("ColorBinding", InvalidPrimitiveColorBindingException())));
    }

    // Missing normals are no error: a discrete or interpolated binding without data leaves the
    // primitive unlit, with the shade model the colours chose.
    void setupNormals() {
        const bool given = !primitive_.getNormalData().isEmpty();
        switch (primitive_.getNormalBinding()) {
        case NormalBinding::None: break;
        // Undoes the SMOOTH set by the colours. lit stays false, so this binding gives an unlit
        // primitive even when normals are given.
        case NormalBinding::Object: appearance_.shadeModel = osg::ShadeModel::FLAT; break;
        case NormalBinding::Discrete:
            if (given)
                setNormals(readPerPrimitive<osg::Vec3f>(normals(), expandPerPrimitiveNormals));
            break;
        case NormalBinding::Interpolated:
            if (given) {
                checkColumns<osg::Vec3f>(normals(), layout_.numColumns);
                setNormals({expandVec3Data(normals(), indices()), AttributeBinding::PerVertex});
            }
            break;
        default: throw makePropertyException("NormalBinding", InvalidBindingException());
        }
    }

    /// As values for each vertex where that is simple, since only those let the primitive be split into
    /// chunks.
    template <class Element>
    Attribute readPerPrimitive(const vyArray* values, auto expand) const {
        checkColumns<Element>(values, layout_.numPrimitives);
        osg::ref_ptr<osg::Array> expanded;
        // Strips are tested first, so expand runs only on separate primitives. When it returns
        // false its output is dropped, and the values stay one for each primitive.
        if (layout_.hasStrips || !expand(values, expanded, layout_.arrayMode))
            return {new SharedTemplateArray<Element>(values), AttributeBinding::PerPrimitive};
        // By GeometryKind, 11 quad vertices make 2 primitives. Their expansion fills 8 entries,
        // and resizing to 11 gives the 3 leftover vertices entries too, so the array is as long as
        // the vertices.
        expanded->resizeArray(layout_.numVertices); // for vertices left over after the last whole primitive
        return {expanded, AttributeBinding::PerVertex};
    }

    void setColors(const Attribute& attribute) {
        chunking_.setColorArray(attribute.array);
        chunking_.setColorBinding(attribute.binding);
    }

    template <class Coordinates>
    void setTexCoords(const osg::ref_ptr<osg::Array>& array) {
        chunking_.setTexCoordArray(array);
        appearance_.textureScaling = dynamic_cast<const Coordinates&>(*array).makeScaling();
    }

    void setNormals(const Attribute& attribute) {
        chunking_.setNormalArray(attribute.array);
        chunking_.setNormalBinding(attribute.binding);
        // Set nowhere else, so lit means both that lighting is on and that normals were given.
        appearance_.lit = true;
        appearance_.shadeModel = osg::ShadeModel::SMOOTH;
    }

    const GeometryPrimitive& primitive_;
    const VertexLayout& layout_;
    const UpdateState& state_;
    GeometryChunking& chunking_;
    Appearance appearance_;
};

} // namespace

Appearance setupAppearance(const GeometryPrimitive& primitive, const VertexLayout& layout,
                           const UpdateState& state, GeometryChunking& chunking) {
    return AppearanceReader(primitive, layout, state, chunking).read();
}

} // namespace kz::openscenegraph
