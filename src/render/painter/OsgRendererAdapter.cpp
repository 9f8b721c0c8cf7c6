/*
 * Carries a drawable and its state over to the host's renderer, either at once or as part of a
 * depth-sorted list. Every path applies the state first, then line styles and arrays for a
 * geometry, and then draws. The sorted path breaks geometries into single primitives, so it
 * remembers the last item and skips the setup that two neighbours share. Failures there are
 * collected item by item, whereas direct drawing lets them reach the caller.
 */
#include "render/painter/OsgRendererAdapter.h"

#include "kzcore/ExceptionCollection.h"
#include "kzcore/PainterRenderer.h"
#include "lines_text/text/TextDrawable.h"
#include "render/HostGeometry.h"
#include "render/painter/ApplyStateSet.h"
#include "render/painter/DepthSort.h"
#include "render/painter/PainterState.h"
#include "render/painter/RendererDrawing.h"
#include "render/painter/RendererValues.h"
#include "scene/ScopeExit.h"

namespace kz {

using namespace openscenegraph;

namespace {

using InvalidClipPlaneException =
    FixedRenderingException<"KORVAX:KZ:InvalidClipPlaneException",
                            "An invalid clipplane was encountered while rendering">;
using DepthSortException =
    FixedRenderingException<"KORVAX:KZ:DepthSortException", "An error occurred while performing depth sort.">;
using DepthSortedRenderingException =
    FixedRenderingException<"KORVAX:KZ:DepthSortedRenderingException",
                            "An error occurred while rendering after the depth sort.">;

// The failure that brings the count to 101 is the one that ends the painting.
constexpr int maxItemFailures = 100;

/// The renderer must not keep pointing at arrays of the scene.
auto clearVertexDataAtExit(PainterRenderer& renderer) {
    // The cleanup also runs when drawing throws.
    return ScopeExit([&renderer] { renderer.clearVertexData(); });
}

} // namespace

/// Paints one item after another, setting only what differs from the last.
class OsgRendererAdapter::MyRenderFunctor {
public:
    explicit MyRenderFunctor(OsgRendererAdapter& adapter) : adapter_(adapter) {}

    // States and drawables are compared by address. The remembered item lies in the caller's
    // vector, which must therefore not be changed between calls.
    void operator()(const DepthSortItem& item) {
        // An item that fails halfway leaves the renderer with nothing that the next could rely on.
        const DepthSortItem* last = std::exchange(last_, nullptr);
        // A null last item makes this true, and the tests below then stop before they would
        // dereference it.
        const bool newState = !last || last->state != item.state;
        // This fails the item before anything is drawn, since without the plane it would show
        // parts that should be cut away.
        if (newState && !adapter_.applyState(*item.state))
            throw InvalidClipPlaneException();

        PainterRenderer& renderer = adapter_.renderer_;
        if (const osg::Geometry* geometry = item.drawable->asGeometry()) {
            // When a text comes between two primitives of one geometry, the second finds the text
            // as the last drawable and sets its arrays again.
            const bool newArrays = newState || last->drawable != item.drawable;
            // Segments of one line can differ in whether they are at its end, so the styles may
            // change while the arrays stay.
            if (newArrays || last->atEnd != item.atEnd)
                applyLineStyles(renderer, *geometry, item.atEnd);
            if (newArrays)
                setGeometryArrays(renderer, *geometry, *item.state->stateSet);
            drawPrimitive(renderer, item.primitive, item.lengthBefore);
        } else {
            drawTextDrawable(static_cast<const TextDrawable&>(*item.drawable), renderer);
        }
        // Reached only when nothing threw, so the next item can build on this one.
        last_ = &item;
    }

private:
    OsgRendererAdapter& adapter_;
    const DepthSortItem* last_ = nullptr;
};

void OsgRendererAdapter::drawGeometry(const osg::Geometry& geometry, const PainterState& state) {
    const auto cleanUp = clearVertexDataAtExit(renderer_);
    applyState(state);
    // A whole geometry is drawn run by run, so its lines have their real ends and no segment needs
    // special treatment.
    applyLineStyles(renderer_, geometry, true);
    setGeometryArrays(renderer_, geometry, *state.stateSet);
    for (const PrimitiveRun& run : getPrimitiveRuns(geometry))
        drawPrimitiveSet(renderer_, run);
}

void OsgRendererAdapter::drawText(const TextDrawable& text, const PainterState& state) {
    const auto cleanUp = clearVertexDataAtExit(renderer_);
    applyState(state);
    drawTextDrawable(text, renderer_);
}

void OsgRendererAdapter::renderDepthSorted(std::vector<DepthSortItem>& items, io_utils::DebugLogger& log) {
    const auto cleanUp = clearVertexDataAtExit(renderer_);
    try {
        MyRenderFunctor render(*this);
        int numFailures = 0;
        // The sort rearranges the items before it returns, and the numbers refer to that new
        // arrangement. The functor may keep pointers to items because the vector stays as it is
        // during the loop.
        for (const unsigned index : computeDepthSortOrder(items, log)) {
            try {
                render(items[index]);
            } catch (const RenderingException& exception) {
                // These do not count towards the limit, and the loop goes on with the next item.
                exceptions_.addException(exception);
            } catch (...) {
                // The failure is recorded before the limit is tested. At the limit the rethrow
                // leaves the loop for the outer handler, which adds one more exception for the
                // sort as a whole.
                exceptions_.addException(DepthSortedRenderingException());
                if (++numFailures > maxItemFailures)
                    throw;
            }
        }
    } catch (...) {
        exceptions_.addException(DepthSortException());
    }
}

bool OsgRendererAdapter::applyState(const PainterState& state) {
    renderer_.setModelViewMatrix(makeMatrix(state.modelView));
    renderer_.setProjectionMatrix(makeMatrix(state.projection));
    renderer_.setViewport(makeViewportRectangle(*state.viewport));
    applyStateSet(renderer_, *state.stateSet, exceptions_);
    // With lighting off the lights are left alone, because applyLights clears every slot before it
    // is next needed.
    if (state.stateSet->isOn(GL_LIGHTING))
        applyLights(state);
    return applyClipPlanes(state);
}

bool OsgRendererAdapter::applyClipPlanes(const PainterState& state) {
    // Planes of the state before would otherwise go on cutting in slots that this state leaves
    // empty.
    renderer_.clearClipPlanes();
    bool allValid = true;
    for (int number = 0; number < std::ssize(state.clipPlanes); ++number) {
        if (const std::optional<osg::Plane>& given = state.clipPlanes[number]) {
            const std::optional<gui_objects::Plane3d> plane = makePlane(given->asVec4());
            renderer_.setClipPlane(plane, number);
            // The loop goes on after a bad plane: if number 1 has no normal, 0 and 2 are still
            // set, and the result is false.
            allValid = allValid && plane;
        }
    }
    return allValid;
}

void OsgRendererAdapter::applyLights(const PainterState& state) {
    // The state may have fewer lights than the one before, so every slot is emptied first.
    for (int number = 0; number < renderer::numLights; ++number)
        renderer_.setLight(number, nullptr);
    for (std::size_t i = 0; i < state.lights.getNumLights(); ++i) {
        // The light may be a fresh copy that nothing else owns, so this reference keeps it alive
        // while it is converted.
        const osg::ref_ptr<const osg::Light> light = state.lights.getLight(i, *state.stateSet);
        renderer_.setLight(light->getLightNum(), makeLight(*light, state.lights.getModelViewMatrix(i)));
    }
}

} // namespace kz
