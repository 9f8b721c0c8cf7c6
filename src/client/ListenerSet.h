#pragma once

#include <set>
#include <vector>

namespace kz::openscenegraph {

/// Listeners of one kind, which it does not own, by ascending address.
template <class Listener>
class ListenerSet {
public:
    /// False when nothing changed.
    bool add(Listener* listener) { return listeners_.insert(listener).second; }
    bool remove(Listener* listener) { return listeners_.erase(listener) != 0; }

    std::size_t size() const { return listeners_.size(); }

    /// A listener may change the set: one that it removes is not called any more, one that it adds not yet.
    template <class Notification, class... Arguments>
    void notify(Notification notification, const Arguments&... arguments) const {
        for (Listener* listener : std::vector(listeners_.begin(), listeners_.end()))
            if (listeners_.contains(listener))
                (listener->*notification)(arguments...);
    }

private:
    std::set<Listener*> listeners_;
};

} // namespace kz::openscenegraph
