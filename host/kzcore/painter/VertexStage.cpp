/*
 * Turns the numbers of vertices and primitives into positions and shades. Elements come from the
 * caller's arrays according to their binding, with fallbacks for what is absent, and a number
 * beyond the end throws. A shade starts as the vertex colour, goes through lighting in eye
 * coordinates if that is on, and is then limited to the range 0 to 1 and joined by texture
 * coordinates. The texture is not sampled here but only passed on.
 */
#include "kzcore/painter/VertexStage.h"

#include <stdexcept>

namespace kz::renderer {

using namespace gui_objects;

namespace {

using Element = std::array<double, 4>;

// As the fallback for colours, this makes an array of three components opaque.
constexpr Element white{1, 1, 1, 1};

template <class Component>
void readComponents(const ArrayDesc& array, std::size_t index, double unit, Element& element) {
    const Component* first = static_cast<const Component*>(array.data) + index * array.components;
    // `at` throws on a fifth component instead of writing past the element. A byte of 51 becomes
    // 0.2.
    for (int i = 0; i < array.components; ++i)
        element.at(i) = first[i] / unit;
}

/// The components that the array lacks keep their defaults. Bytes are fractions, as in a colour.
Element read(const ArrayDesc& array, std::size_t index, Element element = {}) {
    // An overall value needs an element, too: an empty array throws even for index 0.
    if (index >= array.count)
        throw std::out_of_range("A primitive refers to an element that its array does not have");
    switch (array.kind) {
    case ArrayDesc::Kind::None: break;
    case ArrayDesc::Kind::Float: readComponents<float>(array, index, 1, element); break;
    case ArrayDesc::Kind::UnsignedByte: readComponents<std::uint8_t>(array, index, 255, element); break;
    }
    return element;
}

Element read(const BoundArray& bound, unsigned primitive, unsigned vertex, const Element& fallback) {
    switch (bound.binding) {
    case Binding::Overall: return read(bound.array, 0, fallback);
    case Binding::PerPrimitive: return read(bound.array, primitive, fallback);
    case Binding::PerVertex: return read(bound.array, vertex, fallback);
    case Binding::Off: break;
    }
    return fallback;
}

/// NaN gives 0.
double saturated(double value) {
    return value > 0 ? std::min(value, 1.0) : 0;
}
Radiance saturated(const Radiance& light) {
    return {saturated(light.red), saturated(light.green), saturated(light.blue)};
}

/// Far enough to lie outside any texture, and near enough to compute with. NaN gives 0.
double tamed(double coordinate) {
    constexpr double limit = 1e9;
    return std::isnan(coordinate) ? 0 : std::clamp(coordinate, -limit, limit);
}

Material materialFor(const Attributes& attributes, const Radiance& color) {
    Material material = attributes.material;
    // While colour material is off, the vertex colour has no influence on the lit colour, apart
    // from its alpha.
    switch (attributes.colorMaterial ? attributes.colorMaterialMode : ColorMaterialMode::Off) {
    case ColorMaterialMode::Off: break;
    case ColorMaterialMode::Emission: material.emission = color; break;
    case ColorMaterialMode::Ambient: material.ambient = color; break;
    case ColorMaterialMode::Diffuse: material.diffuse = color; break;
    case ColorMaterialMode::Specular: material.specular = color; break;
    case ColorMaterialMode::AmbientAndDiffuse: material.ambient = material.diffuse = color; break;
    }
    return material;
}

struct Reflection {
    Radiance matte;
    Radiance highlight;
};

/// OpenGL's lighting equation, in eye coordinates.
Reflection reflect(const Settings& settings, const Material& material, const Point3d& point,
                   const Vector3d& normal) {
    const Attributes& attributes = settings.attributes;
    // The eye is at the origin, so the negated point leads to it. Without a local viewer, one
    // direction serves for all points.
    const Vector3d towardsViewer = attributes.localViewer ? normalized(point * -1) : Vector3d{0, 0, 1};
    Reflection sum{.matte = material.emission + attributes.ambientLight * material.ambient};
    for (int number = 0; number < numLights; ++number) {
        const Light* light = settings.view.lights[number].get();
        if (!light || !attributes.enabledLights[number])
            continue;
        const Vector3d towardsLight = light->getDirectionFrom(point);
        const double incidence = dot(normal, towardsLight);
        // A light behind the surface adds no highlight either. Written this way, the test also
        // skips NaN.
        if (!(incidence > 0))
            continue;
        // Compares the normal with the direction halfway between light and viewer. An alignment of
        // 0.9 with a shininess of 10 leaves about 0.35 of the highlight. The limit keeps negative
        // bases out of the power.
        const double alignment = saturated(dot(normal, normalized(towardsLight + towardsViewer)));
        sum.matte = sum.matte + light->getDiffuse() * material.diffuse * incidence;
        sum.highlight = sum.highlight +
                        light->getSpecular() * material.specular * std::pow(alignment, material.shininess);
    }
    return sum;
}

} // namespace

// The matrices are multiplied once, so later changes to them do not reach `toClip`. Without
// texture coordinates the texture counts as absent, whatever the attributes say.
VertexStage::VertexStage(const Settings& settings)
    : settings_(settings),
      modelToClip_(settings.view.projection * settings.view.modelView),
      texture_(settings.data.textureCoordinates.binding == Binding::Off ? nullptr
                                                                        : settings.attributes.texture) {}

Point4d VertexStage::toClip(const Point3d& point) const {
    return modelToClip_ * Point4d{point.x, point.y, point.z};
}

Point3d VertexStage::readPosition(unsigned vertex) const {
    // Positions of two components lie at z = 0, and a fourth component is ignored.
    const Element p = read(settings_.data.positions, vertex);
    return {p[0], p[1], p[2]};
}

// Keeps normals at right angles to a surface that the matrix stretches. Doubling x turns (1, 1, 0)
// into the direction (1, 2, 0), still perpendicular to the edge (1, -1, 0), which has become (2,
// -1, 0).
Vector3d VertexStage::getEyeNormal(unsigned primitive, unsigned vertex, Side side) const {
    const Element normal = read(settings_.data.normals, primitive, vertex, {0, 0, 1});
    const Matrix4x4d& m = settings_.view.modelView;
    const auto axis = [&](int column) { return Vector3d{m(0, column), m(1, column), m(2, column)}; };
    const Vector3d x = axis(0), y = axis(1), z = axis(2);
    // The cofactors are the inverse transpose times the determinant, of which only the sign matters.
    const Vector3d turned = cross(y, z) * normal[0] + cross(z, x) * normal[1] + cross(x, y) * normal[2];
    const bool mirrored = dot(x, cross(y, z)) < 0;
    const bool fromBehind = side == Side::Back && settings_.attributes.twoSidedLighting;
    // A mirroring matrix reverses the cofactors, and a back face under two-sided lighting needs
    // the opposite normal. When both hold, they cancel out.
    return normalized(turned) * (mirrored == fromBehind ? 1 : -1);
}

Shade VertexStage::getShade(unsigned primitive, unsigned vertex, Side side) const {
    const Attributes& attributes = settings_.attributes;
    const auto [red, green, blue, alpha] = read(settings_.data.colors, primitive, vertex, white);

    Reflection light{.matte = {red, green, blue}};
    if (attributes.lighting) {
        const Point3d local = readPosition(vertex);
        const Point4d eye = settings_.view.modelView * Point4d{local.x, local.y, local.z};
        light = reflect(settings_, materialFor(attributes, light.matte),
                        Point3d{eye.x, eye.y, eye.z} * (1 / eye.w), getEyeNormal(primitive, vertex, side));
    }
    // Merging has to come before the limit: 0.8 and 0.5 add up to 1.3 and end as 1, while kept
    // apart both pass unchanged.
    if (!attributes.separateSpecular)
        light = {.matte = light.matte + light.highlight};

    // Alpha comes from the vertex colour even under lighting.
    const Radiance matte = saturated(light.matte);
    const Element texel =
        texture_ ? read(settings_.data.textureCoordinates, primitive, vertex, {}) : Element{};
    return {.color = {matte.red, matte.green, matte.blue, saturated(alpha)},
            .highlight = saturated(light.highlight),
            .s = tamed(texel[0]),
            .t = tamed(texel[1]),
            .opaque = !attributes.blending,
            .function = attributes.textureFunction};
}

Shade VertexStage::getShade(unsigned primitive, unsigned vertex, unsigned lastVertex, Side side) const {
    Shade shade = getShade(primitive, vertex, side);
    // Flat shading borrows only the colours of the last vertex. The texture coordinates stay the
    // vertex's own, so a texture still runs across the face.
    if (!settings_.attributes.smoothShading) {
        const Shade last = getShade(primitive, lastVertex, side);
        shade.color = last.color;
        shade.highlight = last.highlight;
    }
    return shade;
}

} // namespace kz::renderer
