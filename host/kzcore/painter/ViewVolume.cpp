#include "kzcore/painter/ViewVolume.h"

namespace kz::renderer {

using namespace gui_objects;

namespace {

constexpr double marginPixels = 2000;

/// Planes arrive in single precision, and an axes' box lies exactly on its own.
constexpr double slack = 1e-5;

/// Keeps the division by w finite at the eye itself.
constexpr double leastW = 1e-200;

} // namespace

ViewVolume::ViewVolume(const Settings& settings, PlaneSet userPlanes)
    : viewport_(settings.view.viewport),
      reach_{1 + 2 * marginPixels / viewport_.getWidth(), 1 + 2 * marginPixels / viewport_.getHeight()},
      opaque_(!settings.attributes.blending),
      textureFunction_(settings.attributes.textureFunction) {
    const auto add = [&](const Vector3d& normal, double offset) {
        planes_[numPlanes_++] = Plane3d(normal, offset - slack);
    };
    for (const double sign : {1, -1}) {
        add({0, 0, sign}, -1);
        add({sign, 0, 0}, -reach_.x);
        add({0, sign, 0}, -reach_.y);
    }
    for (int index = 0; index < numClipPlanes; ++index)
        if (const std::optional<Plane3d>& plane = settings.view.clipPlanes[index]; plane && userPlanes[index])
            add(plane->getNormal(), plane->getOffset());
}

bool ViewVolume::contains(const Point4d& point) const {
    return std::isfinite(point.w) && std::ranges::all_of(getPlanes(), [&](const Plane3d& plane) {
               return dot(plane.getNormal(), {point.x, point.y, point.z}) >= plane.getOffset() * point.w;
           });
}

Point2d ViewVolume::toSurface(const Point4d& point) const {
    // A cut between two very distant points can miss its plane by far.
    const auto fraction = [&](double coordinate, double reach) {
        return (std::fmin(std::fmax(coordinate / std::max(point.w, leastW), -reach), reach) + 1) / 2;
    };
    return {viewport_.getXMin() + fraction(point.x, reach_.x) * viewport_.getWidth(),
            viewport_.getYMin() + fraction(point.y, reach_.y) * viewport_.getHeight()};
}

// The highlight travels as the normal, which has done its work by now.

void ViewVolume::append(VertexVector& vertices, const Point4d& position, const Shade& shade) {
    vertices.points.push_back(position);
    vertices.colors.push_back(shade.color);
    vertices.normals.push_back({shade.highlight.red, shade.highlight.green, shade.highlight.blue});
    vertices.textureCoords.push_back({shade.s, shade.t});
}

ShadedPoint ViewVolume::toSurface(const VertexVector& vertices, std::size_t index) const {
    const Point4d& position = vertices.points[index];
    const auto [red, green, blue] = vertices.normals[index];
    const auto [s, t] = vertices.textureCoords[index];
    return {toSurface(position),
            {vertices.colors[index], {red, green, blue}, s, t, opaque_, textureFunction_},
            1 / std::max(position.w, leastW)};
}

} // namespace kz::renderer
