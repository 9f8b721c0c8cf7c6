#pragma once

#include "gui_objects/Geometry.h"

namespace gui_objects {

/// An amount of light; 1 is the brightest that a picture can show.
struct Radiance {
    double red = 0, green = 0, blue = 0;

    friend constexpr bool operator==(const Radiance&, const Radiance&) = default;
};

/// The share of each colour that a surface reflects.
using RadianceFilter = Radiance;

constexpr Radiance operator+(const Radiance& a, const Radiance& b) {
    return {a.red + b.red, a.green + b.green, a.blue + b.blue};
}
constexpr Radiance operator*(const Radiance& light, const RadianceFilter& filter) {
    return {light.red * filter.red, light.green * filter.green, light.blue * filter.blue};
}
constexpr Radiance operator*(const Radiance& light, double factor) {
    return light * RadianceFilter{factor, factor, factor};
}

/// The defaults are OpenGL's.
struct Material {
    Radiance emission;
    RadianceFilter ambient{0.2, 0.2, 0.2};
    RadianceFilter diffuse{0.8, 0.8, 0.8};
    RadianceFilter specular;
    double shininess = 0;

    friend constexpr bool operator==(const Material&, const Material&) = default;
};

/// A light in eye coordinates. It does not fade with distance.
class Light {
public:
    virtual ~Light() = default;

    const Radiance& getDiffuse() const { return diffuse_; }
    const Radiance& getSpecular() const { return specular_; }
    /// The unit vector from the point towards the light.
    virtual Vector3d getDirectionFrom(const Point3d& point) const = 0;

protected:
    Light(const Radiance& diffuse, const Radiance& specular) : diffuse_(diffuse), specular_(specular) {}

private:
    Radiance diffuse_;
    Radiance specular_;
};

class DirectionalLight final : public Light {
public:
    DirectionalLight(const Radiance& diffuse, const Radiance& specular, const Vector3d& towardsLight)
        : Light(diffuse, specular), direction_(normalized(towardsLight)) {}

    Vector3d getDirectionFrom(const Point3d&) const override { return direction_; }

private:
    Vector3d direction_;
};

class PointLight final : public Light {
public:
    PointLight(const Radiance& diffuse, const Radiance& specular, const Point3d& position)
        : Light(diffuse, specular), position_(position) {}

    Vector3d getDirectionFrom(const Point3d& point) const override { return normalized(position_ - point); }

private:
    Point3d position_;
};

} // namespace gui_objects
