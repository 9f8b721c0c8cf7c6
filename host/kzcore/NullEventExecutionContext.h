/*
 * Lets an event execute without effect: calls are accepted and their arguments ignored.
 */
#pragma once

#include "kzcore/Event.h"

namespace kz::test {

/// For events that need nothing of their context.
class NullEventExecutionContext : public EventExecutionContext {
public:
    void printf(const char*, ...) override {}
    // The one call with an answer gives null, so an event that uses the sink without checking it
    // cannot run against this context.
    gui_objects::EventSink* getEventSink() override { return nullptr; }
    void setWindowBounds(const gui_objects::Rectangle2i&) override {}
    void setScreenSize(int, int, int) override {}
    void enableWebOutput(int) override {}
    void markTokenReady(gui_objects::Cookie, vy::ArrayPtr) override {}
    void markTokenReady(gui_objects::Cookie) override {}
    void processRenderStatistics(const RenderStatistics&) override {}
    void processException(const RenderingException&) override {}
    void reportDebugInfo(const std::string&, vy::ArrayPtr) override {}
};

} // namespace kz::test
