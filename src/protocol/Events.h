#pragma once

#include "kzcore/Event.h"
#include "protocol/WireRecord.h"

/// What a server tells its clients. An event is an id and a function, which runs on the host's thread; the
/// function's parameters after the context are the event's fields, in the order of its constructor and of
/// its text.
namespace kz::openscenegraph {

template <int Id, auto Action>
class BasicEvent;

template <int Id, class... Parameters, void (*Action)(EventExecutionContext&, Parameters...)>
class BasicEvent<Id, Action> : public WireRecord<Event, Id, std::remove_cvref_t<Parameters>...> {
public:
    using BasicEvent::WireRecord::WireRecord;

    void execute(EventExecutionContext& context) final { this->run(Action, context); }
};

/// Something that the user did, which is held back while the client waits for an answer.
template <int Id, auto Action>
class InteractionEvent : public BasicEvent<Id, Action> {
public:
    using BasicEvent<Id, Action>::BasicEvent;

    bool interaction() const final { return true; }
};

/// An interaction whose first field is the id of a scene node.
template <int Id, auto Action>
class SceneNodeEvent final : public InteractionEvent<Id, Action> {
public:
    using InteractionEvent<Id, Action>::InteractionEvent;

    static constexpr bool needsFirstField = true;
};

enum class PrintStatus : int { Success = 0, Failure = 1 };

namespace events {

using Context = EventExecutionContext;

void userInput(Context&, const UI_EventRecord& record);
void sceneNodeHit(Context&, Cookie sceneNodeId, const gui_objects::Point3d& point,
                  const UI_EventRecord& record);
void sceneNodeEnter(Context&, Cookie sceneNodeId);
void sceneNodeExit(Context&, Cookie sceneNodeId);
void resize(Context&, const gui_objects::Rectangle2i& bounds);
void screenSize(Context&, int width, int height, int resolution);

/// Answers with a 1 x 1 array of int32.
void isValid(Context&, int valid, Cookie token);
/// Answers with a height x width x 3 array of uint8; an empty image gives the number 1, a missing one null.
void printComplete(Context&, PrintStatus status, Cookie token,
                   const std::unique_ptr<gui_objects::CData>& image);
/// Answers with a structure of the two fields below. The null cookie stands for a miss.
void hittestComplete(Context&, Cookie token, Cookie hit, const gui_objects::Point3d& point);
inline constexpr const char* hitCookieField = "cookie";      ///< 1 x 1 uint64
inline constexpr const char* hitPointField = "intersection"; ///< 1 x 3 double
void acknowledge(Context&, Cookie token);

void timer(Context&, int number, double seconds);
void renderStatistics(Context&, const RenderStatistics& statistics);
void debugLog(Context&, const std::string& channel, const std::vector<std::string>& lines);

} // namespace events

/// Input from the pointer or the keyboard. While it is queued, newer input of the same kind replaces it.
class UIEvent final : public InteractionEvent<134, events::userInput> {
public:
    using InteractionEvent::InteractionEvent;

    bool coalesceable() const override { return true; }
    Coalesceable coalesce(const Event& newer) override;
};

// clang-format off
using SceneNodeHitEvent     = SceneNodeEvent  <135, events::sceneNodeHit>;
using SceneNodeEnterEvent   = SceneNodeEvent  <136, events::sceneNodeEnter>;
using SceneNodeExitEvent    = SceneNodeEvent  <137, events::sceneNodeExit>;
using TimerEvent            = BasicEvent      <138, events::timer>;
using IsValidEvent          = BasicEvent      <139, events::isValid>;
using PrintCompleteEvent    = BasicEvent      <140, events::printComplete>;
using HittestCompleteEvent  = BasicEvent      <141, events::hittestComplete>;
using AcknowledgeEvent      = BasicEvent      <142, events::acknowledge>;
using ResizeEvent           = InteractionEvent<143, events::resize>;
using ScreenSizeEvent       = BasicEvent      <144, events::screenSize>;
using RenderStatisticsEvent = BasicEvent      <145, events::renderStatistics>;
using DebugLogEvent         = BasicEvent      <146, events::debugLog>;
// clang-format on

/// Gives the host's registry the factory of every event.
void registerEventTypes();

} // namespace kz::openscenegraph
