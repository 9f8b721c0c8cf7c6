/*
 * Works out the colour at one point of a face or line from its shade and an optional texel, and
 * interpolates between two such points. With a texture, resolve samples it and hands the texel to
 * over; without one it only adds the highlight. The mix overloads build on each other, from
 * colours to shades to weighted points.
 */
#include "gui_objects/Draw2D.h"

#include <algorithm>

namespace gui_objects {

namespace {

double apply(TexelUse use, double under, double texel, double texelAlpha) {
    switch (use) {
    case TexelUse::Keep: return under;
    case TexelUse::Replace: return texel;
    case TexelUse::Modulate: return under * texel;
    case TexelUse::Add: return under + texel;
    // Under 0.2, a texel of 1 with alpha 0.25 gives 0.2 + 0.8 * 0.25 = 0.4.
    case TexelUse::Decal: return under + (texel - under) * texelAlpha;
    }
    return under;
}

} // namespace

Color4d Shade::over(Color4b texel) const {
    const Color4d base = texel.asColor4d();
    const auto channel = [&](double under, double texelValue, double lift) {
        // Capped only after the highlight: Modulate with 0.5 and 0.8, lifted by 0.7, makes 1.1 and
        // so 1.
        return std::min(apply(function.color, under, texelValue, base.alpha) + lift, 1.0);
    };
    return {channel(color.red, base.red, highlight.red), channel(color.green, base.green, highlight.green),
            channel(color.blue, base.blue, highlight.blue),
            opaque ? 1 : std::min(apply(function.alpha, color.alpha, base.alpha, base.alpha), 1.0)};
}

Color4d Shade::resolve(const renderer::Texture* texture) const {
    if (texture)
        return over(texture->sample(s, t));
    return {std::min(color.red + highlight.red, 1.0), std::min(color.green + highlight.green, 1.0),
            std::min(color.blue + highlight.blue, 1.0), opaque ? 1 : color.alpha};
}

Color4d mix(const Color4d& a, const Color4d& b, double share) {
    const auto between = [&](double Color4d::*part) { return a.*part + (b.*part - a.*part) * share; };
    return {between(&Color4d::red), between(&Color4d::green), between(&Color4d::blue),
            between(&Color4d::alpha)};
}

// Opacity and function are taken from `a`, not blended, so both shades should agree in them.
Shade mix(const Shade& a, const Shade& b, double share) {
    return {mix(a.color, b.color, share),
            a.highlight * (1 - share) + b.highlight * share,
            a.s + (b.s - a.s) * share,
            a.t + (b.t - a.t) * share,
            a.opaque,
            a.function};
}

ShadedPoint mix(const ShadedPoint& a, const ShadedPoint& b, double share) {
    const double weight = a.weight + (b.weight - a.weight) * share;
    // The share is corrected for perspective: weights 1 and 3 at share 0.5 give weight 2, and the
    // shade's share is 0.5 * 3 / 2 = 0.75, closer to the heavier corner.
    return {mix(a.position, b.position, share), mix(a.shade, b.shade, share * b.weight / weight), weight};
}

} // namespace gui_objects
