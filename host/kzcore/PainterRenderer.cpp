/*
 * Paints primitives by passing the accumulated settings to painters that do the actual work. The
 * setters only store state, and nothing reaches the surface until a draw call. Each draw call
 * first passes one gate, which logs it, updates the clip and tells whether there is room to paint.
 */
#include "kzcore/PainterRenderer.h"

#include "kzcore/DebugLogger.h"
#include "kzcore/painter/FacePainter.h"
#include "kzcore/painter/Primitives.h"

#include <utility>

namespace kz {

using namespace renderer;

namespace {

template <class Slots, class Value>
void setSlot(Slots& slots, int index, Value&& value) {
    // The sign is tested before the cast, because -1 would become a huge unsigned number. With six
    // slots, for instance, 0 to 5 are stored and 6 is silently ignored.
    if (index >= 0 && std::size_t(index) < slots.size())
        slots[index] = std::forward<Value>(value);
}

} // namespace

void PainterRenderer::setClipPlane(const std::optional<gui_objects::Plane3d>& plane, int index) {
    setSlot(settings_.view.clipPlanes, index, plane);
}

void PainterRenderer::setClipPlaneEnabled(bool on, int index) {
    setSlot(attributes().enabledClipPlanes, index, on);
}

void PainterRenderer::setLight(int number, std::unique_ptr<gui_objects::Light> light) {
    setSlot(settings_.view.lights, number, std::move(light));
}

void PainterRenderer::setLightEnabled(int number, bool on) {
    setSlot(attributes().enabledLights, number, on);
}

bool PainterRenderer::beginDraw(const char* operation, std::size_t size) {
    // Logged before the clip is tested, so calls that paint nothing still appear in the log.
    if (logger_)
        logger_->writeLine(operation, '(', size, ')');

    gui_objects::Rectangle2i clip = settings_.view.viewport.asRectangle2i();
    if (attributes().scissoring)
        clip = intersection(clip, attributes().scissorRectangle);
    // Leaves before the remembered clip is touched, so that it keeps matching what the surface was
    // last given.
    if (clip.isEmpty())
        return false;
    // Remembers the new clip and compares it with the old one, so the surface is told only of
    // changes. At first no clip is remembered, which differs from every rectangle, so the first
    // draw that gets here sets it.
    if (std::exchange(surfaceClip_, clip) != clip)
        surface_.setClip(clip);
    return true;
}

void PainterRenderer::drawStrings(const std::vector<gui_objects::UTF16String>& lines) {
    if (beginDraw("drawStrings", lines.size()))
        paintText(settings_, surface_, lines);
}

void PainterRenderer::drawPoint(unsigned primitive, unsigned a) {
    if (beginDraw("drawPoint", 1))
        paintPoint(settings_, surface_, primitive, a);
}

void PainterRenderer::drawLine(unsigned primitive, unsigned a, unsigned b, double lengthBefore) {
    const std::array ends{a, b};
    if (beginDraw("drawLine", ends.size()))
        paintLine(settings_, surface_,
                  {.primitive = primitive, .vertices = ends, .lengthBefore = lengthBefore});
}

void PainterRenderer::drawLineStrip(unsigned primitive, Indices indices) {
    if (beginDraw("drawLineStrip", indices.size()))
        paintLine(settings_, surface_, {.primitive = primitive, .vertices = indices});
}

void PainterRenderer::drawLineLoop(unsigned primitive, Indices indices) {
    if (beginDraw("drawLineLoop", indices.size()))
        paintLine(settings_, surface_, {.primitive = primitive, .vertices = indices, .closed = true});
}

void PainterRenderer::drawTriangle(unsigned primitive, unsigned a, unsigned b, unsigned c) {
    if (beginDraw("drawTriangle", 3))
        FacePainter(settings_, surface_).paintTriangle(primitive, {a, b, c});
}

void PainterRenderer::drawQuad(unsigned primitive, unsigned a, unsigned b, unsigned c, unsigned d) {
    if (beginDraw("drawQuad", 4))
        FacePainter(settings_, surface_).paintQuad(primitive, {a, b, c, d});
}

void PainterRenderer::drawStripOrFan(unsigned primitive, Indices indices, StripKind kind) {
    if (!beginDraw("drawStripOrFan", indices.size()))
        return;
    FacePainter painter(settings_, surface_);
    // Written as i + 2 because size() - 2 would wrap around for fewer than two indices. A list of
    // fewer than three paints nothing.
    for (unsigned i = 0; i + 2 < indices.size(); ++i) {
        // For the indices 0 1 2 3 4 a strip gives (0,1,2), (2,1,3), (2,3,4) and a fan gives
        // (0,1,2), (0,2,3), (0,3,4). The swap leaves the third corner in place, since flat shading
        // takes its colour from the last vertex.
        std::array corners{indices[kind == StripKind::Fan ? 0 : i], indices[i + 1], indices[i + 2]};
        // Every second triangle of a strip runs the other way round.
        if (kind == StripKind::Strip && i % 2 == 1)
            std::swap(corners[0], corners[1]);
        // Each triangle counts as a primitive of its own: starting from 10, the third one uses the
        // data of primitive 12.
        painter.paintTriangle(primitive + i, corners);
    }
}

} // namespace kz
