#pragma once

#include "gui_objects/Cookie.h"
#include "gui_objects/Rectangle.h"
#include "kzcore/Registry.h"
#include "services/EventPump.h"
#include "vy/Array.h"

namespace gui_objects {
class EventSink;
}

namespace kz {

class RenderingException;

/// The measurements of one frame. Times are in seconds.
struct RenderStatistics {
    double frame = 0, preDraw = 0, clear = 0, conditioning = 0, update = 0, cull = 0, draw = 0, postDraw = 0;
    int numVisited = 0; ///< drawables drawn, or nodes that the painter's cull visited
    int numVisible = 0; ///< drawables drawn, or nodes that the painter's cull kept
    int reserved = 0;
    int numPeeledCameras = 0;
    int freeGpuMemory = 0;

    friend bool operator==(const RenderStatistics&, const RenderStatistics&) = default;
};

/// What the events of one client run against, on the host's thread.
class EventExecutionContext {
public:
    virtual ~EventExecutionContext() = default;

    [[gnu::format(printf, 2, 3)]] virtual void printf(const char* format, ...) = 0;
    virtual gui_objects::EventSink* getEventSink() = 0;
    virtual void setWindowBounds(const gui_objects::Rectangle2i& bounds) = 0;
    virtual void setScreenSize(int width, int height, int resolution) = 0;
    virtual void enableWebOutput(int value) = 0;
    virtual void markTokenReady(gui_objects::Cookie token, vy::ArrayPtr data) = 0;
    virtual void markTokenReady(gui_objects::Cookie token) = 0;
    virtual void processRenderStatistics(const RenderStatistics& statistics) = 0;
    virtual void processException(const RenderingException& exception) = 0;
    virtual void reportDebugInfo(const std::string& channel, vy::ArrayPtr lines) = 0;
};

/// News from a server for a client. Built on any thread, executed once on the host's.
class Event {
public:
    using Coalesceable = services::system_events::Coalescing;

    virtual ~Event() = default;
    virtual void serialize(std::ostream& out) const = 0;
    virtual void execute(EventExecutionContext& context) = 0;
    virtual bool coalesceable() const { return false; }
    /// User input, which is held back while the client waits for an answer.
    virtual bool interaction() const { return false; }
    /// Offers a newer event of the same client to this queued one. Only for a `coalesceable` event.
    virtual Coalesceable coalesce(const Event&) { return Coalesceable::Barrier; }
};

class EventRegistry : public Registry<Event> {
public:
    static EventRegistry& getInstance();
    void registerEvent(int id, Factory factory) { factories_[id] = factory; }
};

/// Brings events to their contexts through the host's event queue. Any thread may register and post.
class UserEventManager {
public:
    enum class Handle : std::uint64_t {};

    Handle registerContext(EventExecutionContext& context);
    /// Events still queued for the context are dropped. Host's thread only.
    void unregisterContext(Handle handle);
    void post(Handle handle, std::unique_ptr<Event> event) { prepare(handle, std::move(event)).post(); }
    /// For an event that is to be posted where nothing may fail.
    services::system_events::Envelope prepare(Handle handle, std::unique_ptr<Event> event);
};

UserEventManager& getTheSystemUserEventManager();

} // namespace kz
