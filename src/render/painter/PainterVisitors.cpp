/*
 * Paints one layer by turning its drawables into calls on an adapter around the renderer. A shared
 * base sorts the drawables by kind and passes each to a hook, and the two visitors differ in what
 * their hooks do with a geometry or a text. One draws at once, in the order of traversal. The
 * other only gathers items, and nothing of them reaches the adapter until `flush` runs.
 */
#include "render/painter/PainterVisitors.h"

#include "lines_text/text/TextDrawable.h"
#include "render/painter/OsgRendererAdapter.h"

#include <osg/DrawPixels>
#include <osg/ShapeDrawable>

#include <deque>

namespace kz::openscenegraph {
namespace {

class PainterVisitorBase : public ChildOrderDrawVisitor {
protected:
    PainterVisitorBase(const LayerToPaint& layer, PainterRenderer& renderer)
        : ChildOrderDrawVisitor(layer), adapter_(renderer, layer.exceptions) {}

    virtual void drawGeometry(const osg::Geometry& geometry, const PainterState& state) = 0;
    virtual void drawText(const TextDrawable& text, const PainterState& state) = 0;
    virtual void drawImage(const osg::DrawPixels& image) = 0;

    OsgRendererAdapter adapter_;

private:
    void drawDrawable(const osg::Drawable& drawable, const PainterState& state) final {
        // A shape drawable may itself be a geometry, depending on the OpenSceneGraph release.
        // Ruling it out here sends it on to the exception, like any other kind that is not listed.
        if (drawable.asGeometry() && !dynamic_cast<const osg::ShapeDrawable*>(&drawable))
            drawGeometry(*drawable.asGeometry(), state);
        else if (const auto* text = dynamic_cast<const TextDrawable*>(&drawable))
            drawText(*text, state);
        else if (const auto* image = dynamic_cast<const osg::DrawPixels*>(&drawable))
            drawImage(*image);
        else
            throw NotImplementedException(drawable.className());
    }
};

class PainterCODVisitor final : public PainterVisitorBase {
public:
    PainterCODVisitor(const LayerToPaint& layer, PainterRenderer& renderer)
        : PainterVisitorBase(layer, renderer) {}

private:
    void drawGeometry(const osg::Geometry& geometry, const PainterState& state) override {
        adapter_.drawGeometry(geometry, state);
    }
    void drawText(const TextDrawable& text, const PainterState& state) override {
        adapter_.drawText(text, state);
    }
    void drawImage(const osg::DrawPixels&) override { throw NotImplementedException("image"); }
};

class PainterDepthSortVisitor final : public PainterVisitorBase {
public:
    PainterDepthSortVisitor(const LayerToPaint& layer, PainterRenderer& renderer, io_utils::DebugLogger& log)
        : PainterVisitorBase(layer, renderer), log_(log) {}

private:
    void drawGeometry(const osg::Geometry& geometry, const PainterState& state) override {
        // The item outlives this call, so it gets the copy of the state kept in `states_` and not
        // the argument.
        addDepthSortItems(items_, states_.emplace_back(state), geometry);
    }
    void drawText(const TextDrawable& text, const PainterState& state) override {
        addTextItem(items_, states_.emplace_back(state), text);
    }
    void drawImage(const osg::DrawPixels& image) override {
        throw NotImplementedException(image.className());
    }

    // Painting comes first because the items still need their states. Both containers are then
    // emptied together, so that no item is left pointing at a state that is gone.
    void flush() override {
        adapter_.renderDepthSorted(items_, log_);
        items_.clear();
        states_.clear();
    }

    std::deque<PainterState> states_; ///< never moves what the items point at
    // Declared after `states_`, and so destroyed before it.
    std::vector<DepthSortItem> items_;
    io_utils::DebugLogger& log_;
};

} // namespace

osg::ref_ptr<osg::NodeVisitor> makePainterCODVisitor(const LayerToPaint& layer, PainterRenderer& renderer) {
    return new PainterCODVisitor(layer, renderer);
}

osg::ref_ptr<osg::NodeVisitor> makePainterDepthSortVisitor(const LayerToPaint& layer,
                                                           PainterRenderer& renderer,
                                                           io_utils::DebugLogger& log) {
    return new PainterDepthSortVisitor(layer, renderer, log);
}

} // namespace kz::openscenegraph
