#pragma once

#include <osg/Vec3d>

namespace osg {
class NodeVisitor;
}

namespace kz::openscenegraph {

/// In window pixels, and too little to reach another sample. Under multisampling, Mesa's software rasteriser
/// drops a thin line that runs exactly along the centres of every 64th row, but not one this far above them.
inline constexpr double rowCentreLift = 1.0 / 128;

/// Where the pixels being drawn lie in the whole, upright picture. Whatever is rounded to pixels is rounded
/// to the canvas's own pixels in the picture, so that tiles and flipped frames round it as a plain frame
/// does, and a frame at a pixel scale shows the plain one enlarged.
struct PictureWindow {
    /// Of the frame that the visitor culls, in a viewport of this height.
    static PictureWindow of(const osg::NodeVisitor& visitor, double viewportHeight);

    osg::Vec2d toPicture(const osg::Vec2d& p) const { return {origin.x() + p.x(), origin.y() + up * p.y()}; }
    osg::Vec2d toWindow(const osg::Vec2d& p) const { return {p.x() - origin.x(), up * (p.y() - origin.y())}; }

    /// From and to window coordinates. `pixelOf` rounds a coordinate of the canvas to the pixel it chooses.
    template <class PixelOf>
    osg::Vec3d toPixelCentre(const osg::Vec3d& point, PixelOf pixelOf) const {
        // Keeps the rounding of matrices from tipping a point that lies just between two choices.
        constexpr double bias = 1.0 / 1024;
        const auto centre = [&](double v, double s) { return (pixelOf(v / s + bias) + 0.5) * s; };
        const osg::Vec2d p = toPicture({point.x(), point.y()});
        return {toWindow({centre(p.x(), scale.x()), centre(p.y(), scale.y())}), point.z()};
    }

    friend bool operator==(const PictureWindow&, const PictureWindow&) = default;

    osg::Vec2d origin;      ///< the window's (0, 0), in the picture
    double up = 1;          ///< -1 in a flipped frame
    osg::Vec2d scale{1, 1}; ///< the picture's pixels for each of the canvas's
};

} // namespace kz::openscenegraph
