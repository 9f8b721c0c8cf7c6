/*
 * Fills the host's command and event registries, pairing each id with the `readRecord` factory of
 * its type. Both lists are written out by hand, so a new command or event needs an entry here
 * besides its alias in the header. The order within a list is free, because the id comes from the
 * type.
 */
#include "protocol/Commands.h"
#include "protocol/Events.h"

namespace kz::openscenegraph {
namespace {

// The comma fold makes one `registerCommand` call per type, from left to right: `TickCommand,
// TockCommand` registers ids 18 and 19.
template <class... Commands>
void registerCommands() {
    (CommandRegistry::getInstance().registerCommand(Commands::id, readRecord<Command, Commands>), ...);
}

template <class... Events>
void registerEvents() {
    (EventRegistry::getInstance().registerEvent(Events::id, readRecord<Event, Events>), ...);
}

} // namespace

void registerCommandTypes() {
    registerCommands<CreateNodeCommand, CreateGroupCommand, InsertChildCommand, ReplaceChildCommand,
                     ReparentChildrenCommand, RemoveChildCommand, WriteToFileCommand, IsViewportValidCommand,
                     GetCDataCommand, PrintToImageWriterCommand, CreateAndRegisterFontCommand, SetFontCommand,
                     ReleaseFontCommand, PerformHittestCommand, RequestAcknowledgeCommand, TickCommand,
                     TockCommand, SetRenderModeCommand, SetRenderingHintCommand, SetWarningLevelCommand,
                     SetColorCommand, DestroyNodePeerCommand, InsertCameraCommand, ReplaceCameraCommand,
                     ReorderCamerasCommand, CauseExposeCommand, SetEnterExitEnabledCommand,
                     SetCollectStatisticsEnabledCommand, EnableDebugLogCommand,
                     TestCmdThrowsBadAllocCommand>();
}

// `UIEvent` is listed as the class itself, not as its base with id 134, so that the objects read
// have its `coalesce`.
void registerEventTypes() {
    registerEvents<UIEvent, SceneNodeHitEvent, SceneNodeEnterEvent, SceneNodeExitEvent, TimerEvent,
                   IsValidEvent, PrintCompleteEvent, HittestCompleteEvent, AcknowledgeEvent, ResizeEvent,
                   ScreenSizeEvent, RenderStatisticsEvent, DebugLogEvent>();
}

} // namespace kz::openscenegraph
