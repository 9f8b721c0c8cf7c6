#pragma once

#include "kzcore/SceneServerProxy.h"

#include <deque>
#include <mutex>

namespace kz {

/// Takes the user's input to the rendering thread, finds what lies under the pointer, and tells the proxy.
class InputRouter {
public:
    explicit InputRouter(gui_objects::scene_server::SceneServerProxy& proxy) : proxy_(proxy) {}

    /// Host's thread. Of the pointer moves that wait one behind the other, only the last is tested.
    void post(const UI_EventRecord& record);
    void postPointerLeft();

    /// Rendering thread. While it is off, moving the pointer costs no hit test.
    void setEnterExitEnabled(bool on);

private:
    UI_EventRecord takeNext();
    void route(UI_EventRecord record);
    void hover(gui_objects::Cookie sceneNodeId);

    gui_objects::scene_server::SceneServerProxy& proxy_;

    std::mutex mutex_;
    std::deque<UI_EventRecord> waiting_; ///< a record without a type says that the pointer has left

    bool enterExitEnabled_ = false;
    gui_objects::Cookie hovered_;
};

} // namespace kz
