/*
 * Holds the state behind one scene client in a single object, so that the client's request methods
 * and its event context work on the same tokens, rectangle, resolution and listeners.
 */
#pragma once

#include "client/ListenerSet.h"
#include "client/OsgEventExecutionContext.h"
#include "client/OsgSceneClient.h"
#include "client/TokenTable.h"
#include "kzcore/DebugLogger.h"
#include "scene/CookieMap.h"

namespace kz::openscenegraph {

/// The state of a client, which it shares with its event execution context.
struct OsgSceneClientImpl {
    OsgSceneClientImpl(OsgSceneClient& client, EventSink& hostSink)
        : sink(hostSink), eventContext(client, *this) {}

    CookieMap<ombix::COSInterfacePtr> peerOwners;
    CookieFactory cookieFactory;
    EventSink& sink;
    // Built from `*this` before the members declared below it exist, so its constructor may keep
    // the reference but must not read those members.
    OsgEventExecutionContext eventContext;
    UserEventManager::Handle eventRegistration{};

    gui_objects::Rectangle2i drawableRect{0, 0, 560, 420};
    int screenResolution = 0; ///< 0 until it is known
    bool viewportValid = false;
    TokenTable tokens;

    ListenerSet<RenderStatisticsListener> statisticsListeners;
    ListenerSet<RenderExceptionListener> exceptionListeners;
    ListenerSet<DebugLogListener> debugLogListeners;
    WebOutputListener* webOutputListener = nullptr;

    io_utils::DebugLogger log;
};

} // namespace kz::openscenegraph
