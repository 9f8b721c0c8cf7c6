#pragma once

#include "java/javlink/Environment.h"

namespace kz {

/// The side of a Java canvas's proxy through which the canvas finds its `JavaSceneServerPeer`.
class JavaSceneServerPeerOwner {
public:
    virtual ~JavaSceneServerPeerOwner() = default;
    /// Null when there is none. The reference stays the owner's.
    virtual javlink::Object* getPeer() = 0;
};

} // namespace kz
