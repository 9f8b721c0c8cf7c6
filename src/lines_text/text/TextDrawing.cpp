// The OpenGL side of `TextDrawable`.

#include "lines_text/LineWidth.h"
#include "lines_text/VisitorView.h"
#include "lines_text/text/TextDrawable.h"
#include "lines_text/text/TextImage.h"
#include "scene/DepthPeelingControls.h"

#include <osg/LineStipple>
#include <osg/State>

#include <algorithm>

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

/// Stretches of a loop's centre line, from its first corner on, that the state set's stipple draws: one for
/// the whole loop without one. A stretch that runs through the first corner is split there.
std::vector<std::pair<double, double>> findDashes(const osg::StateSet* stateSet, double perimeter) {
    const auto* stipple =
        stateSet
            ? static_cast<const osg::LineStipple*>(stateSet->getAttribute(osg::StateAttribute::LINESTIPPLE))
            : nullptr;
    if (!stipple || !(stateSet->getMode(GL_LINE_STIPPLE) & osg::StateAttribute::ON))
        return {{0, perimeter}};

    constexpr int patternBits = 16;
    const double factor = std::max(stipple->getFactor(), GLint{1});
    // Far more than any view shows; the rest of a larger frame is left out.
    constexpr std::size_t mostDashes = 1 << 20;
    std::vector<std::pair<double, double>> dashes;
    for (double start = 0; start < perimeter && dashes.size() < mostDashes; start += patternBits * factor)
        for (int bit = 0; bit < patternBits; ++bit) {
            if ((stipple->getPattern() >> bit & 1) == 0)
                continue;
            const double from = start + bit * factor, to = std::min(from + factor, perimeter);
            if (from >= perimeter)
                break;
            if (!dashes.empty() && dashes.back().second == from)
                dashes.back().second = to;
            else
                dashes.emplace_back(from, to);
        }
    return dashes;
}

/// Keeps the part of a convex polygon where the distance along `direction` from `origin` is at least `least`.
void cutPolygon(std::vector<osg::Vec2d>& polygon, const osg::Vec2d& origin, const osg::Vec2d& direction,
                double least) {
    std::vector<osg::Vec2d> kept;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const osg::Vec2d &a = polygon[i], &b = polygon[(i + 1) % polygon.size()];
        const double da = (a - origin) * direction - least, db = (b - origin) * direction - least;
        if (da >= 0)
            kept.push_back(a);
        if ((da < 0) != (db < 0))
            kept.push_back(a + (b - a) * (da / (da - db)));
    }
    polygon = std::move(kept);
}

/// A frame of this width round a rectangle, given corner after corner, as the painter strokes it: mitred,
/// with butt ends to its dashes. No point is covered twice, so a translucent frame is even.
void drawFrame(const std::array<osg::Vec2d, 4>& corners, double z, double width,
               const osg::StateSet* stateSet) {
    std::array<double, 4> lengths{};
    for (std::size_t k = 0; k < corners.size(); ++k)
        lengths[k] = (corners[(k + 1) % 4] - corners[k]).length();
    if (std::ranges::min(lengths) == 0)
        return;

    // Past half the shorter side, the inside of the frame is gone.
    const double reach = width / 2;
    const bool hollow = reach < std::ranges::min(lengths) / 2;
    const osg::Vec2d centre = (corners[0] + corners[2]) / 2;
    std::array<osg::Vec2d, 4> outer, inner;
    for (std::size_t k = 0; k < corners.size(); ++k) {
        const osg::Vec2d &corner = corners[k], &before = corners[(k + 3) % 4], &after = corners[(k + 1) % 4];
        const osg::Vec2d inwards = (before - corner) / lengths[(k + 3) % 4] + (after - corner) / lengths[k];
        outer[k] = corner - inwards * reach;
        inner[k] = hollow ? corner + inwards * reach : centre;
    }

    const double perimeter = lengths[0] + lengths[1] + lengths[2] + lengths[3];
    const std::vector<std::pair<double, double>> dashes = findDashes(stateSet, perimeter);
    if (dashes.empty())
        return;
    const bool joinedAtFirst = dashes.front().first == 0 && dashes.back().second == perimeter;
    glBegin(GL_TRIANGLES);
    double before = 0;
    for (std::size_t k = 0; k < corners.size(); before += lengths[k++]) {
        const osg::Vec2d along = (corners[(k + 1) % 4] - corners[k]) / lengths[k];
        for (const auto& [from, to] : dashes) {
            if (to <= before || from >= before + lengths[k])
                continue;
            std::vector<osg::Vec2d> piece{inner[k], outer[k], outer[(k + 1) % 4], inner[(k + 1) % 4]};
            if (from >= before && !(from == 0 && joinedAtFirst))
                cutPolygon(piece, corners[k], along, from - before);
            if (to <= before + lengths[k] && !(to == perimeter && joinedAtFirst))
                cutPolygon(piece, corners[k], -along, before - to);
            for (std::size_t i = 2; i < piece.size(); ++i)
                for (const osg::Vec2d& point : {piece[0], piece[i - 1], piece[i]})
                    glVertex3d(point.x(), point.y(), z);
        }
    }
    glEnd();
}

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
    if (hasEdgeColor()) {
        glColor4ub(text_.edgeColor.red, text_.edgeColor.green, text_.edgeColor.blue, text_.edgeColor.alpha);
        std::array<osg::Vec2d, 4> loop;
        std::ranges::transform(std::array{0, 1, 3, 2}, loop.begin(), [&](int corner) {
            return osg::Vec2d(anchor.x(), anchor.y()) + offsets[corner];
        });
        // As OpenGL draws lines, at least a pixel wide.
        const float width = _stateset ? std::max(getLineWidth(*_stateset), 1.0F) : 1;
        drawFrame(loop, anchor.z(), width, _stateset);
    }
}

} // namespace kz::openscenegraph
