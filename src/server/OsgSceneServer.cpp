/*
 * Applies settings to the state behind impl_, passes on to the proxy those that concern the
 * canvas, and reports statistics and errors as events. beginFrame() resets the timings and counts
 * that endFrame() reads, so the two must enclose the work of one frame. Commands leave through the
 * sender, and do nothing until one is set.
 */
#include "server/OsgSceneServer.h"

#include "lines_text/text/ContextTextures.h"
#include "protocol/Events.h"
#include "scene/LibraryEnd.h"
#include "scene/RenderingExceptions.h"
#include "server/OsgCommandExecutionContext.h"
#include "server/SceneFile.h"
#include "server/ServerImpl.h"
#include "server/StatsReport.h"

// Life, settings and statistics. Cameras, fonts, frames and restarts have files of their own.

namespace kz::openscenegraph {

using gui_objects::scene_server::RenderingHints;
using gui_objects::scene_server::RenderMode;

OsgSceneServer::OsgSceneServer(gui_objects::scene_server::SceneServerProxy& proxy)
    : impl_(std::make_unique<Impl>(*this, proxy)) {}

OsgSceneServer::~OsgSceneServer() {
    if (hasLibraryEnded()) {
        // Once the library has ended, no GL objects are released and the state is handed over
        // whole. The return is needed because impl_ no longer holds anything for the lines below
        // to use.
        keepUntilTheProcessEnds(std::move(impl_));
        return;
    }
    impl_->releaseGLObjects();
    // The textures kept for a context are filed under its id, so there is nothing to look up when
    // no id was set.
    if (impl_->contextId)
        forgetContextTextures(*impl_->contextId);
}

void OsgSceneServer::setCommandSender(const CommandSender& sender) {
    impl_->commandSender = sender.clone();
}

void OsgSceneServer::sendCommand(int clientId, std::unique_ptr<Command>&& command, bool urgent) {
    // The sender gets the pointer by reference and may take the command from it. With no sender,
    // the command stays with the caller.
    if (impl_->commandSender)
        impl_->commandSender->send(clientId, command, urgent);
}

std::unique_ptr<CommandExecutionContext> OsgSceneServer::doCreateCommandExecutionContext(int clientId) {
    impl_->logs.server.writeLine("doCreateCommandExecutionContext(", clientId, ")");
    return std::make_unique<OsgCommandExecutionContext>(clientId, *this);
}

void OsgSceneServer::removeCommandExecutionContext(int clientId) {
    constexpr int noClient = 0;
    // The removal travels as a command, like the client's own ones, but is sent under 0: the
    // client to remove is named inside the command. Without a sender, the context stays.
    sendCommand(noClient, std::make_unique<RemoveCommandExecutionContextCommand>(impl_->proxy, clientId),
                false);
}

void OsgSceneServer::setViewport(const gui_objects::Rectangle2i& viewport) {
    const int x = viewport.getXMin(), y = viewport.getYMin();
    for (auto* log : {&impl_->logs.server, &impl_->logs.cameras})
        log->writeLine("setViewport(", x, ",", y, ",", viewport.getWidth(), ",", viewport.getHeight(), ")");
    impl_->sceneView->setViewport(x, y, viewport.getWidth(), viewport.getHeight());
}

bool OsgSceneServer::isViewportValid() {
    return impl_->sceneView->getViewport() != nullptr;
}

void OsgSceneServer::setTileRectangles(const gui_objects::Rectangle2d& tile,
                                       const gui_objects::Rectangle2d& outputArea) {
    impl_->tile = tile;
    impl_->outputArea = outputArea;
}

void OsgSceneServer::clearTileRectangles() {
    setTileRectangles({}, {});
}

void OsgSceneServer::beginFrame() {
    impl_->timings = {};
    impl_->statCounts = {};
    impl_->peeledCameras = 0;
}

void OsgSceneServer::endFrame() {
    RenderTimings& timings = impl_->timings;
    // The last phase is closed before its seconds are read below, and also when no statistics are
    // wanted.
    timings.stopPhase(RenderTimings::PostDraw);
    // Read only at the end of the frame, so a switch in the middle of a frame already decides
    // whether that frame is reported.
    if (!impl_->collectStatistics)
        return;
    const RenderStatistics statistics{
        .frame = timings.getFrameSeconds(),
        .preDraw = timings.getSeconds(RenderTimings::PreDraw),
        .clear = timings.getSeconds(RenderTimings::Clear),
        .conditioning = timings.getSeconds(RenderTimings::Conditioning),
        .update = timings.getSeconds(RenderTimings::Update),
        .cull = timings.getSeconds(RenderTimings::Cull),
        .draw = timings.getSeconds(RenderTimings::Draw),
        .postDraw = timings.getSeconds(RenderTimings::PostDraw),
        .numVisited = impl_->statCounts.visited,
        .numVisible = impl_->statCounts.visible,
        .numPeeledCameras = impl_->peeledCameras,
        .freeGpuMemory = impl_->freeGpuMemory,
    };
    sendEventToClient(primaryClientId, std::make_unique<RenderStatisticsEvent>(statistics));
}

void OsgSceneServer::writeToFile(int clientId, const std::string& fileName, const std::string&) {
    impl_->logs.server.writeLine("writeToFile(", fileName, ")");
    osg::Group& root = impl_->cameras.getRoot();
    try {
        // The match heeds case: "a.stats" gets the report, while "a.STATS" goes to
        // writeSceneFile().
        if (fileName.ends_with(".stats"))
            writeStatsReport(*this, root, fileName);
        else
            writeSceneFile(root, fileName);
    } catch (const std::runtime_error& error) {
        // The failure goes to the client that asked for the file. Exceptions that are not
        // std::runtime_error pass on to the caller.
        impl_->sendException(FileNotSavedException(error.what()), clientId);
    }
}

void OsgSceneServer::setRenderMode(RenderMode mode) {
    impl_->logs.server.writeLine("setRenderMode(", static_cast<int>(mode), ")");
    impl_->proxy.setRenderMode(mode);
}

void OsgSceneServer::setRenderingHint(RenderingHints hint, bool on) {
    impl_->logs.server.writeLine("setRenderingHint(", static_cast<int>(hint), ", ", on, ")");
    // Compared before the new value is stored. If smoothing is off, switching it on stores it and
    // asks for a new picture; the same call again only tells the proxy.
    const bool smoothingChanged = hint == RenderingHints::GraphicsSmoothing && impl_->smoothing != on;
    if (smoothingChanged)
        impl_->smoothing = on;
    impl_->proxy.setRenderingHint(hint, on);
    // Comes last, so that both the stored flag and the proxy's hint are up to date before a redraw
    // is asked for.
    if (smoothingChanged)
        causeExpose();
}

void OsgSceneServer::setWarningLevel(Orvanta::System::Level level) {
    impl_->logs.server.writeLine("setWarningLevel(", level.getName(), ")");
    impl_->warningLevel = level;
}

void OsgSceneServer::setColor(gui_objects::Color4b color) {
    // The unary plus turns a byte-sized component into an int, which is logged as a number and not
    // as a character.
    impl_->logs.server.writeLine("setColor(", +color.red, ",", +color.green, ",", +color.blue, ",",
                                 +color.alpha, ")");
    const gui_objects::Color4d unit = color.asColor4d();
    // The alpha given is logged but not used: a color with alpha 0 still clears to full opacity.
    impl_->sceneView->setClearColor(osg::Vec4d(unit.red, unit.green, unit.blue, 1.0));
}

void OsgSceneServer::causeExpose() {
    impl_->proxy.causeExpose();
}

void OsgSceneServer::setEnterExitEnabled(bool on) {
    impl_->proxy.setEnterExitEnabled(on);
}

void OsgSceneServer::setCollectStatisticsEnabled(bool on) {
    impl_->collectStatistics = on;
}

void OsgSceneServer::setDebugLogging(int clientId, const std::string& channel, bool on,
                                     const std::string& fileName) {
    // A name that is not in the table becomes Unknown, which is recorded but switches no log.
    impl_->logs.set(*this, clientId, debugChannelFromName(channel), on, fileName);
}

void OsgSceneServer::reportPeerError(Orvanta::System::Level level, const std::string& identifier,
                                     const std::string& text) {
    // An equal level passes: at warning level Warning, a warning is still sent.
    if (impl_->warningLevel <= level)
        impl_->sendException(SceneServerPeerException(identifier, text));
}

} // namespace kz::openscenegraph
