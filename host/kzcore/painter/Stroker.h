#pragma once

#include "kzcore/painter/Settings.h"

namespace kz::renderer {

/// Strokes lines that lie on the surface, with the current width, dashes, caps and joins.
class Stroker {
public:
    Stroker(const Settings& settings, gui_objects::Draw2D& surface);

    /// `lengthBefore` is how far the dashes have run at the first point.
    void stroke(std::span<const gui_objects::Point2d> points, bool closed, const gui_objects::Color4d& color,
                double lengthBefore = 0) const;
    /// A closed line repeats its first point. The texture may be null.
    void stroke(std::span<const gui_objects::ShadedPoint> points, bool closed,
                const gui_objects::renderer::Texture* texture, double lengthBefore) const;

private:
    /// A stretch of a line in one colour.
    struct Piece {
        std::vector<gui_objects::Point2d> points;
        gui_objects::Color4b color;
        double lengthBefore;
    };

    static std::vector<Piece> cutIntoPieces(std::span<const gui_objects::ShadedPoint> points,
                                            const gui_objects::renderer::Texture* texture,
                                            double lengthBefore);
    void strokePieces(std::vector<Piece>& pieces, bool closed) const;
    gui_objects::Pen makePen(const gui_objects::Color4d& color, double lengthBefore) const;

    const Settings& settings_;
    gui_objects::Draw2D& surface_;
    std::vector<double> dashes_;
    double dashOffset_ = 0;
};

/// Widths and sizes as OpenGL limits them: at least a pixel. NaN gives that, too.
double limitedSize(float pixels);

} // namespace kz::renderer
