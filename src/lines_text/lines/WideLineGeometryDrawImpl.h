#pragma once

#include "arrays/SoftwareClipping.h"
#include "lines_text/lines/WideLineGeometry.h"

#include <osg/Geode>

namespace kz {
class GLVersionInfo;
}

namespace kz::openscenegraph {

/// Draws one geometry of a line wider than a pixel: as triangles made for the view where the context and
/// the preferences allow, else as OpenGL lines. Either is first clipped in software, because a clip plane
/// would shave the side off a stroke that runs along it. What it builds is kept until something that went
/// into it changes.
class WideLineGeometryDrawImpl final : public osg::Drawable::DrawCallback {
public:
    /// The stroke's width is not used: each draw reads that of the state set.
    explicit WideLineGeometryDrawImpl(const Stroke& stroke) : stroke_(stroke) {}

    /// From the cull, for the draw that follows it.
    void setFrame(const GLVersionInfo& gl, const PictureWindow& window);
    /// Whether the last frame drew it as triangles rather than as OpenGL's lines.
    bool drawsStrips() const { return strips_; }
    const Stroke& getStroke() const { return stroke_; }

    void drawImplementation(osg::RenderInfo& renderInfo, const osg::Drawable* drawable) const override;

private:
    /// All that decides what is drawn.
    struct Recipe {
        bool strips = false;
        Stroke stroke;
        StrokeView view;
        ClipRegion region;

        friend bool operator==(const Recipe&, const Recipe&) = default;
    };

    Recipe makeRecipe(const osg::State& state, const osg::Geometry& line) const;

    Stroke stroke_;
    bool strips_ = false;
    PictureWindow window_;

    mutable Recipe recipe_;
    mutable osg::ref_ptr<const osg::Geometry> substitute_; ///< null when the line itself will do
};

/// Gives each geometry of a line's geode its draw callback, and their shared state set what the triangles
/// need. The stroke's stipple is taken from that state set, once: dashes keep their size at any pixel scale.
void installWideLineDrawing(osg::Geode& geode, Stroke stroke);

} // namespace kz::openscenegraph
