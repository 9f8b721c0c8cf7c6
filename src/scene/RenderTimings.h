#pragma once

#include <osg/Timer>

#include <array>

namespace osgUtil {
class SceneView;
}

namespace kz::openscenegraph {

/// Where the time of one frame went. Phases never overlap: each runs from the last `startPhase`.
class RenderTimings {
public:
    enum Phase { PreDraw, Clear, Conditioning, Update, Cull, Draw, PostDraw, NumPhases };

    /// Times the phase for as long as it lives.
    class Scope {
    public:
        Scope(RenderTimings& timings, Phase phase) : timings_(timings), phase_(phase) {
            timings.startPhase();
        }
        ~Scope() { timings_.stopPhase(phase_); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        RenderTimings& timings_;
        Phase phase_;
    };

    void startPhase() { phaseStart_ = timer_.tick(); }
    void stopPhase(Phase phase) { seconds_[phase] += timer_.delta_s(phaseStart_, timer_.tick()); }

    double getSeconds(Phase phase) const { return seconds_[phase]; }
    /// Since these timings were made, which is when the frame began.
    double getFrameSeconds() const { return timer_.time_s(); }

private:
    osg::Timer timer_;
    osg::Timer_t phaseStart_ = timer_.getStartTick();
    std::array<double, NumPhases> seconds_{};
};

/// A draw counts its drawables in both; a paint counts the nodes that its cull visited, and those it kept.
struct RenderStatCounts {
    int visited = 0;
    int visible = 0;
};

/// One pass over the scene, as the server offers it to the depth peeler.
class SceneRenderer {
public:
    virtual ~SceneRenderer() = default;
    /// Culls and draws what the traversal mask admits.
    virtual void draw(RenderTimings& timings, RenderStatCounts& counts, osgUtil::SceneView& sceneView,
                      unsigned traversalMask) = 0;
};

} // namespace kz::openscenegraph
