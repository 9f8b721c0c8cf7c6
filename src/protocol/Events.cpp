/*
 * Runs the events that a server sends, turning each into a call on the client's event sink or its
 * context. User input and scene node events go to the sink through `drawaux::callbackHandler`,
 * while answers to queries are converted to host arrays and handed to `markTokenReady` with the
 * token that the query carried. `UIEvent::coalesce` can merge queued input before it runs, so one
 * event may stand for several pointer motions.
 */
#include "protocol/Events.h"

#include "kzcore/DebugLogger.h"
#include "services/CallbackRunner.h"
#include "vy/Typed.h"

namespace kz::openscenegraph {
namespace {

vy::ArrayPtr makeScalar(std::int32_t value) {
    return vy::makeArray<std::int32_t>({1, 1}, {value});
}

// An image without data becomes the number 1 instead of an image array. Otherwise the bytes are
// copied in the order in which they lie, so the image must hold no more than height x width x 3 of
// them, which is 24 for 2 x 4 pixels.
vy::ArrayPtr toHostArray(const gui_objects::CData& image) {
    if (image.getData().empty())
        return makeScalar(1);
    vy::ArrayPtr array = vy::zeros<std::uint8_t>({image.getHeight(), image.getWidth(), 3});
    std::ranges::copy(image.getData(), vy::writableElements<std::uint8_t>(array.get()).begin());
    return array;
}

void dispatch(gui_objects::EventSink& sink, const UI_EventRecord& record) {
    switch (record.getType()) {
    case UI_EventRecord::ButtonDown: return sink.buttonDown(record);
    case UI_EventRecord::ButtonMotion: return sink.buttonMotion(record);
    case UI_EventRecord::ButtonUp: return sink.buttonUp(record);
    case UI_EventRecord::KeyDown: return sink.keyDown(record);
    case UI_EventRecord::KeyUp: return sink.keyUp(record);
    case UI_EventRecord::None: return;
    }
}

/// Whether the two differ at most in where the pointer is.
bool isSameAct(const UI_EventRecord& a, const UI_EventRecord& b) {
    const auto act = [](const UI_EventRecord& record) {
        return std::tuple(record.getType(), record.getButton(), record.getKey(), record.getCharacter(),
                          record.getModifiers());
    };
    return act(a) == act(b);
}

/// These keys are held down during a drag, and their repeats must not keep its motions from coalescing.
bool isHeldKey(const UI_EventRecord& record) {
    constexpr int heldKeys[] = {97, 99, 100, 101};
    return record.getType() == UI_EventRecord::KeyDown && std::ranges::count(heldKeys, record.getKey()) != 0;
}

} // namespace

// Decides how this older event relates to a newer one. Two motions with the same button and
// modifiers, at (10, 10) and then (12, 10), differ only in position and give `Absorbed`. A
// ButtonDown followed by a ButtonUp gives `Barrier`.
Event::Coalesceable UIEvent::coalesce(const Event& newer) {
    const auto* newerInput = dynamic_cast<const UIEvent*>(&newer);
    if (!newerInput)
        return Coalesceable::Unrelated;

    auto& [record] = fields_;
    const auto& [newerRecord] = newerInput->fields_;
    if (isSameAct(record, newerRecord)) {
        // The newer record replaces this one in place, so the sink later sees the latest position.
        record = newerRecord;
        return Coalesceable::Absorbed;
    }
    // Reached only by records that differ in more than position. A KeyDown of key 97 followed by a
    // motion with equal modifiers gives `Unrelated`; if the modifiers differ, the result is
    // `Barrier`.
    if (isHeldKey(record) && newerRecord.isPointerEvent() &&
        record.getModifiers() == newerRecord.getModifiers())
        return Coalesceable::Unrelated;
    return Coalesceable::Barrier;
}

void events::userInput(Context& context, const UI_EventRecord& record) {
    // The lambda captures by reference, so `callbackHandler` has to run it before this function
    // returns. The same holds for the scene node events below.
    drawaux::callbackHandler([&] { dispatch(*context.getEventSink(), record); });
}

void events::sceneNodeHit(Context& context, Cookie sceneNodeId, const gui_objects::Point3d& point,
                          const UI_EventRecord& record) {
    // The sink takes a `HitTestResult`, so the cookie and point are wrapped in one with a single
    // hit.
    gui_objects::HitTestResult result;
    result.addHit(sceneNodeId, point);
    drawaux::callbackHandler([&] { context.getEventSink()->sceneNodeHit(result, record); });
}

void events::sceneNodeEnter(Context& context, Cookie sceneNodeId) {
    drawaux::callbackHandler([&] { context.getEventSink()->sceneNodeEnter(sceneNodeId); });
}

void events::sceneNodeExit(Context& context, Cookie sceneNodeId) {
    drawaux::callbackHandler([&] { context.getEventSink()->sceneNodeExit(sceneNodeId); });
}

void events::resize(Context& context, const gui_objects::Rectangle2i& bounds) {
    context.setWindowBounds(bounds);
}

void events::screenSize(Context& context, int width, int height, int resolution) {
    context.setScreenSize(width, height, resolution);
}

void events::isValid(Context& context, int valid, Cookie token) {
    context.markTokenReady(token, makeScalar(valid));
}

void events::printComplete(Context& context, PrintStatus status, Cookie token,
                           const std::unique_ptr<gui_objects::CData>& image) {
    // A status other than `Success` only prints a message. The token is marked ready in each case,
    // so that code waiting for it can go on.
    if (status == PrintStatus::Failure)
        context.printf("print failed\n");
    else if (status != PrintStatus::Success)
        context.printf("print finished with unrecognized status\n");
    context.markTokenReady(token, image ? toHostArray(*image) : nullptr);
}

void events::hittestComplete(Context& context, Cookie token, Cookie hit, const gui_objects::Point3d& point) {
    // The host field is unsigned, so a negative cookie value wraps: -1 becomes
    // 18446744073709551615.
    const auto bits = static_cast<std::uint64_t>(hit.getValue());
    vy::ArrayPtr answer(vyCreateStructMatrix(1, 1, {hitCookieField, hitPointField}));
    // Cells are set by index, so 0 and 1 must follow the order of the field names above. `release`
    // gives up ownership of each array, which from then on belongs to the structure.
    vySetCell(answer.get(), 0, vy::makeArray<std::uint64_t>({1, 1}, {bits}).release());
    vySetCell(answer.get(), 1, vy::makeArray<double>({1, 3}, {point.x, point.y, point.z}).release());
    context.markTokenReady(token, std::move(answer));
}

void events::acknowledge(Context& context, Cookie token) {
    context.markTokenReady(token);
}

void events::timer(Context& context, int number, double seconds) {
    context.printf("timer %d %g\n", number, seconds);
}

void events::renderStatistics(Context& context, const RenderStatistics& statistics) {
    context.processRenderStatistics(statistics);
}

void events::debugLog(Context& context, const std::string& channel, const std::vector<std::string>& lines) {
    context.reportDebugInfo(channel, io_utils::convertStringsToCellArray(lines));
}

} // namespace kz::openscenegraph
