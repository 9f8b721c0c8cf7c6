/*
 * Fills in the colour, normal and strip data that points, lines and faces share. The colour
 * setters change binding, type and data together, because the type decides how the data is read;
 * the two that take a texture replace that as well.
 */
#include "graphics/Geometry.h"

#include <algorithm>

namespace graphics::primitive::world {

using namespace datatype;

ColorType colorTypeOf(const std::vector<gui_objects::Color4b>& colors) {
    // One alpha below 255 makes the whole list TrueColorAlpha; an empty list counts as opaque.
    const bool opaque = std::ranges::all_of(colors, [](auto color) { return color.alpha == 255; });
    return opaque ? ColorType::TrueColor : ColorType::TrueColorAlpha;
}

GeometryPrimitive::GeometryPrimitive()
    : IndexedPrimitive({.lighting = true}), colorData_(makeColors({{0, 0, 0}})) {}

void GeometryPrimitive::setColors(ColorBinding binding, const std::vector<gui_objects::Color4b>& colors) {
    setColorBinding(binding);
    setColorType(colorTypeOf(colors));
    setColorData(makeColors(colors));
}

void GeometryPrimitive::setColormapped(const std::vector<float>& places,
                                       std::shared_ptr<const Texture> colormap) {
    setColorBinding(ColorBinding::Interpolated);
    setColorType(ColorType::Colormapped);
    setColorData(makeScalars(places));
    setTexture(std::move(colormap));
}

void GeometryPrimitive::setTextureMapped(const std::vector<std::array<float, 2>>& coordinates,
                                         std::shared_ptr<const Texture> image) {
    setColorBinding(ColorBinding::Interpolated);
    setColorType(ColorType::TextureMapped);
    setColorData(makeTexCoords(coordinates));
    setTexture(std::move(image));
}

void GeometryPrimitive::setNormals(NormalBinding binding, ArrayBase data) {
    set(normalBinding_, binding);
    set(normalData_, std::move(data));
}

void GeometryPrimitive::setStrip(const std::vector<gui_objects::Point3d>& points) {
    setVertices(points);
    // Five points give {1, 6}: the strip starts at vertex 1 and a next one would start at 6.
    // Vertex indices set earlier stay in force, and strips count the vertices they select.
    setStripData(makeIndices({1, static_cast<std::uint32_t>(points.size()) + 1}));
}

} // namespace graphics::primitive::world
