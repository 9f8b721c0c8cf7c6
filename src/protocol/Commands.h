#pragma once

#include "kzcore/Command.h"
#include "protocol/WireRecord.h"

/// What a client can ask of its server. A command is an id and a function, which runs on the rendering
/// thread; the function's parameters after the context are the command's fields, in the order of its
/// constructor and of its text.
///
/// A cookie that names the wrong kind of node, and an edit that is refused, go back to the client as
/// exception events. What the context or the server throws leaves `execute`.
namespace kz::openscenegraph {

template <int Id, auto Action>
class BasicCommand;

template <int Id, class... Parameters, void (*Action)(CommandExecutionContext&, Parameters...)>
class BasicCommand<Id, Action> final : public WireRecord<Command, Id, std::remove_cvref_t<Parameters>...> {
public:
    using BasicCommand::WireRecord::WireRecord;

    void execute(CommandExecutionContext* context) override { this->run(Action, *context); }
};

namespace commands {

using Context = CommandExecutionContext;
using NodePtr = osg::ref_ptr<osg::Node>;

void createNode(Context&, Cookie peer, const NodePtr& node);
void createGroup(Context&, Cookie peer, const GroupNodes& nodes);
/// These three refuse to make a node its own ancestor.
void insertChild(Context&, Cookie parent, Cookie child, std::uint32_t index);
void replaceChild(Context&, Cookie parent, Cookie oldChild, Cookie newChild);
void reparentChildren(Context&, Cookie source, Cookie target);
/// Forgets the child's peer, even if it was no child of the parent.
void removeChild(Context&, Cookie parent, Cookie child);
void destroyNodePeer(Context&, Cookie peer);

void insertCamera(Context&, Cookie camera, std::uint32_t index, bool depthSorted);
void replaceCamera(Context&, Cookie oldCamera, Cookie newCamera, bool depthSorted);
void reorderCameras(Context&, const std::vector<Cookie>& cameras);

void createAndRegisterFont(Context&, Cookie font, const gui_objects::UTF16String& name, FontWeightType weight,
                           FontAngleType angle, float points);
/// Does nothing to a peer that is no text.
void setFont(Context&, Cookie textPeer, Cookie font);
void releaseFont(Context&, Cookie font);

/// Each of these is answered by an event that carries the token.
void isViewportValid(Context&, Cookie token);
void getCData(Context&, bool paint, Cookie token);
void printToImageWriter(Context&, std::unique_ptr<ImageWriter> writer, Cookie token);
void performHittest(Context&, const gui_objects::Rectangle2i& area, Cookie token);
void requestAcknowledge(Context&, Cookie token);

void tick(Context&, int unused);
/// Answered by a `TimerEvent` with the same number.
void tock(Context&, int number);

void writeToFile(Context&, const std::string& fileName, const std::string& options);
void setRenderMode(Context&, gui_objects::scene_server::RenderMode mode);
void setRenderingHint(Context&, gui_objects::scene_server::RenderingHints hint, bool on);
void setWarningLevel(Context&, int level);
void setColor(Context&, gui_objects::Color4b color);
void causeExpose(Context&, bool unused);
void setEnterExitEnabled(Context&, bool on);
void setCollectStatisticsEnabled(Context&, bool on);
void enableDebugLog(Context&, const std::string& channel, bool on, const std::string& fileName);
void throwBadAlloc(Context&, int unused);

} // namespace commands

// clang-format off
using CreateNodeCommand                  = BasicCommand< 3, commands::createNode>;
using CreateGroupCommand                 = BasicCommand< 4, commands::createGroup>;
using InsertChildCommand                 = BasicCommand< 5, commands::insertChild>;
using ReplaceChildCommand                = BasicCommand< 6, commands::replaceChild>;
using ReparentChildrenCommand            = BasicCommand< 7, commands::reparentChildren>;
using RemoveChildCommand                 = BasicCommand< 8, commands::removeChild>;
using WriteToFileCommand                 = BasicCommand< 9, commands::writeToFile>;
using IsViewportValidCommand             = BasicCommand<10, commands::isViewportValid>;
using GetCDataCommand                    = BasicCommand<11, commands::getCData>;
using PrintToImageWriterCommand          = BasicCommand<12, commands::printToImageWriter>;
using CreateAndRegisterFontCommand       = BasicCommand<13, commands::createAndRegisterFont>;
using SetFontCommand                     = BasicCommand<14, commands::setFont>;
using ReleaseFontCommand                 = BasicCommand<15, commands::releaseFont>;
using PerformHittestCommand              = BasicCommand<16, commands::performHittest>;
using RequestAcknowledgeCommand          = BasicCommand<17, commands::requestAcknowledge>;
using TickCommand                        = BasicCommand<18, commands::tick>;
using TockCommand                        = BasicCommand<19, commands::tock>;
using SetRenderModeCommand               = BasicCommand<20, commands::setRenderMode>;
using SetRenderingHintCommand            = BasicCommand<21, commands::setRenderingHint>;
using SetWarningLevelCommand             = BasicCommand<22, commands::setWarningLevel>;
using SetColorCommand                    = BasicCommand<23, commands::setColor>;
using DestroyNodePeerCommand             = BasicCommand<24, commands::destroyNodePeer>;
using InsertCameraCommand                = BasicCommand<25, commands::insertCamera>;
using ReplaceCameraCommand               = BasicCommand<26, commands::replaceCamera>;
using ReorderCamerasCommand              = BasicCommand<27, commands::reorderCameras>;
using CauseExposeCommand                 = BasicCommand<28, commands::causeExpose>;
using SetEnterExitEnabledCommand         = BasicCommand<29, commands::setEnterExitEnabled>;
using SetCollectStatisticsEnabledCommand = BasicCommand<30, commands::setCollectStatisticsEnabled>;
using EnableDebugLogCommand              = BasicCommand<31, commands::enableDebugLog>;
using TestCmdThrowsBadAllocCommand       = BasicCommand<32, commands::throwBadAlloc>;
// clang-format on

/// Gives the host's registry the factory of every command.
void registerCommandTypes();

} // namespace kz::openscenegraph
