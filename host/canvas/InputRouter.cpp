/*
 * Brings input records from the host's thread to the rendering thread, where the scene node under
 * the pointer is found and the proxy is told. Each record added to the queue is paired with one
 * posted piece of work, which takes the oldest record and routes it. The mutex guards the queue
 * alone, as the hover state belongs to the rendering thread.
 */
#include "canvas/InputRouter.h"

#include "canvas/Work.h"

namespace kz {

using gui_objects::Cookie;

void InputRouter::post(const UI_EventRecord& record) {
    {
        const std::lock_guard lock(mutex_);
        if (record.getType() == UI_EventRecord::ButtonMotion && !waiting_.empty() &&
            waiting_.back().getType() == UI_EventRecord::ButtonMotion) {
            // The work posted for the earlier motion has yet to run and will take this record
            // instead, so nothing more is posted.
            waiting_.back() = record;
            return;
        }
        waiting_.push_back(record);
    }
    postWork(*proxy_.getServer(), [this] { route(takeNext()); });
}

void InputRouter::postPointerLeft() {
    post(UI_EventRecord());
}

void InputRouter::setEnterExitEnabled(bool on) {
    enterExitEnabled_ = on;
    if (!on)
        hovered_ = Cookie();
}

UI_EventRecord InputRouter::takeNext() {
    const std::lock_guard lock(mutex_);
    UI_EventRecord record = std::move(waiting_.front());
    waiting_.pop_front();
    return record;
}

void InputRouter::route(UI_EventRecord record) {
    const UI_EventRecord::Type type = record.getType();
    if (type == UI_EventRecord::None)
        return hover(Cookie());

    if (record.isPointerEvent() && (type != UI_EventRecord::ButtonMotion || enterExitEnabled_)) {
        record.setHitTestResult(proxy_.hitTest(record.getScreenPoint().h, record.getScreenPoint().v));
        const gui_objects::HitTestResult& result = record.getHitTestResult();
        hover(result.getNumHits() > 0 ? result.getHit(0) : Cookie());
    }
    proxy_.postUIEvent(record);
    if (type == UI_EventRecord::ButtonDown)
        proxy_.notifySceneNodeHit(record.getHitTestResult(), record);
}

void InputRouter::hover(Cookie sceneNodeId) {
    if (!enterExitEnabled_ || sceneNodeId == hovered_)
        return;
    // The exit goes out before the enter, so two nodes are never entered at once.
    if (hovered_ != Cookie())
        proxy_.notifySceneNodeExit(hovered_);
    hovered_ = sceneNodeId;
    if (hovered_ != Cookie())
        proxy_.notifySceneNodeEnter(hovered_);
}

} // namespace kz
