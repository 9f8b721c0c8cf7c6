#pragma once

#include "kzcore/painter/Settings.h"
#include "render/painter/MergedStateSet.h"
#include "scene/RenderingExceptions.h"

#include <osg/Plane>

#include <array>
#include <memory>
#include <optional>

namespace kz::openscenegraph {

using EmptyStateSetStackException = FixedRenderingException<"KORVAX:KZ:EmptyStateSetStackException",
                                                            "Attempt to pop a state set that wasn't pushed">;
using EmptyClipPlaneStackException =
    FixedRenderingException<"KORVAX:KZ:EmptyClipPlaneStackException",
                            "Attempt to pop a clip plane that wasn't pushed">;

/// Each entry merges all the state sets pushed up to it, which are themselves left unchanged.
class StateSetStack {
public:
    void push(const osg::StateSet& stateSet);
    /// Throws `EmptyStateSetStackException`.
    void pop();
    /// Null when empty. An entry never changes, and may be kept after it is popped.
    std::shared_ptr<const MergedStateSet> top() const { return entries_.empty() ? nullptr : entries_.back(); }

private:
    std::vector<std::shared_ptr<const MergedStateSet>> entries_;
};

/// One stack for each clip-plane number.
class ClipPlaneStacks {
public:
    static constexpr unsigned numPlanes = renderer::numClipPlanes;
    using Planes = std::array<std::optional<osg::Plane>, numPlanes>;

    void push(unsigned number, const osg::Plane& plane) { stacks_[number].push_back(plane); }
    /// Throws `EmptyClipPlaneStackException`.
    void pop(unsigned number);
    /// Nothing for a stack that is empty.
    Planes tops() const;

private:
    std::array<std::vector<osg::Plane>, numPlanes> stacks_;
};

} // namespace kz::openscenegraph
