// The OpenGL side of `TextDrawable`.

#include "lines_text/VisitorView.h"
#include "lines_text/text/TextDrawable.h"
#include "lines_text/text/TextImage.h"
#include "scene/DepthPeelingControls.h"

#include <osg/State>

namespace kz::openscenegraph {
namespace {

/// While it lives, vertices are in the pixels of the viewport, y up, and z is normalised depth.
class WindowSpace {
public:
    WindowSpace(const osg::State& state, bool flipY) : state_(state), up_(flipY ? -1 : 1) {
        // OpenGL was given the viewport in whole pixels.
        const osg::Viewport& viewport = *state.getCurrentViewport();
        width_ = static_cast<int>(viewport.width());
        height_ = static_cast<int>(viewport.height());

        const osg::Matrixd pixels =
            osg::Matrixd::ortho(0, width_, flipY ? height_ : 0, flipY ? 0 : height_, 1, -1);
        load(pixels, osg::Matrixd::identity());
        DepthPeelingControls::instance().pushDepthTextureMatrix(pixels);
    }
    ~WindowSpace() {
        DepthPeelingControls::instance().popDepthTextureMatrix();
        load(state_.getProjectionMatrix(), state_.getModelViewMatrix());
    }
    WindowSpace(const WindowSpace&) = delete;
    WindowSpace& operator=(const WindowSpace&) = delete;

    osg::Vec2i getSize() const { return {width_, height_}; }

    osg::Vec3d fromLocal(const osg::Vec3d& point) const {
        const osg::Vec3d p = project(point, state_.getModelViewMatrix() * state_.getProjectionMatrix());
        return {(p.x() + 1) / 2 * width_, (up_ * p.y() + 1) / 2 * height_, p.z()};
    }

private:
    static void load(const osg::Matrixd& projection, const osg::Matrixd& modelView) {
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixd(projection.ptr());
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixd(modelView.ptr());
    }

    const osg::State& state_;
    double up_;
    int width_, height_;
};

} // namespace

void TextDrawable::drawImplementation(osg::RenderInfo& renderInfo) const {
    const gui_objects::font::TextHandler& handler = getTextHandler();
    if (!image_ || image_->getSize() != getPixelSize())
        image_ = std::make_unique<TextImage>(handler);

    osg::State& state = *renderInfo.getState();
    const WindowSpace window(state, flipY_);
    const osg::Vec3d anchor = window.fromLocal(text_.position);
    if (hasBox())
        drawBox(state, anchor);

    using gui_objects::font::snapAnchor;
    image_->draw(state,
                 {snapAnchor(anchor.x()), snapAnchor(anchor.y()),
                  anchor.z() - DepthPeelingControls::getTextDepthOffset()},
                 window.getSize(), handler);
}

void TextDrawable::drawBox(osg::State& state, const osg::Vec3d& anchor) const {
    const auto offsets = getBoxOffsets();
    const auto draw = [&](GLenum mode, gui_objects::Color4b color, std::initializer_list<int> corners) {
        glColor4ub(color.red, color.green, color.blue, color.alpha);
        glBegin(mode);
        for (const int corner : corners)
            glVertex3dv((anchor + osg::Vec3d(offsets[corner], 0)).ptr());
        glEnd();
    };

    // Texts share a state set, which is not applied again between them.
    state.applyTextureMode(0, GL_TEXTURE_2D, false);
    if (hasBackgroundColor())
        draw(GL_TRIANGLE_STRIP, text_.backgroundColor, {0, 1, 2, 3});
    if (hasEdgeColor())
        draw(GL_LINE_STRIP, text_.edgeColor, {0, 1, 3, 2, 0});
}

} // namespace kz::openscenegraph
