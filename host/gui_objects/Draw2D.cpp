#include "gui_objects/Draw2D.h"

#include <algorithm>

namespace gui_objects {

Color4d Shade::over(Color4b texel) const {
    const Color4d base = texel.asColor4d();
    return {std::min(base.red * color.red + highlight.red, 1.0),
            std::min(base.green * color.green + highlight.green, 1.0),
            std::min(base.blue * color.blue + highlight.blue, 1.0), opaque ? 1 : base.alpha * color.alpha};
}

Color4d mix(const Color4d& a, const Color4d& b, double share) {
    const auto between = [&](double Color4d::*part) { return a.*part + (b.*part - a.*part) * share; };
    return {between(&Color4d::red), between(&Color4d::green), between(&Color4d::blue),
            between(&Color4d::alpha)};
}

Shade mix(const Shade& a, const Shade& b, double share) {
    return {mix(a.color, b.color, share), a.highlight * (1 - share) + b.highlight * share,
            a.s + (b.s - a.s) * share, a.t + (b.t - a.t) * share, a.opaque};
}

ShadedPoint mix(const ShadedPoint& a, const ShadedPoint& b, double share) {
    const double weight = a.weight + (b.weight - a.weight) * share;
    return {mix(a.position, b.position, share), mix(a.shade, b.shade, share * b.weight / weight), weight};
}

} // namespace gui_objects
