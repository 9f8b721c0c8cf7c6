/*
 * Tracks the state sets and clip planes in force during a traversal. Each push must be matched by
 * a pop, and a pop too many throws instead of corrupting the stack.
 */
#include "render/painter/PainterStateStacks.h"

namespace kz::openscenegraph {

void StateSetStack::push(const osg::StateSet& stateSet) {
    // The copy leaves earlier entries as they were, so a painter state that shares one is not
    // affected by later pushes.
    auto merged = entries_.empty() ? std::make_shared<MergedStateSet>()
                                   : std::make_shared<MergedStateSet>(*entries_.back());
    merged->merge(stateSet);
    entries_.push_back(std::move(merged));
}

void StateSetStack::pop() {
    if (entries_.empty())
        throw EmptyStateSetStackException();
    entries_.pop_back();
}

void ClipPlaneStacks::pop(unsigned number) {
    if (stacks_[number].empty())
        throw EmptyClipPlaneStackException();
    stacks_[number].pop_back();
}

ClipPlaneStacks::Planes ClipPlaneStacks::tops() const {
    Planes planes;
    for (unsigned number = 0; number < numPlanes; ++number)
        if (!stacks_[number].empty())
            planes[number] = stacks_[number].back();
    return planes;
}

} // namespace kz::openscenegraph
