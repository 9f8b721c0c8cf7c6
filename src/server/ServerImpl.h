#pragma once

#include "kzcore/ExceptionCollection.h"
#include "render/peeling/DepthPeeler.h"
#include "render/picking/StrokePixels.h"
#include "scene/CameraList.h"
#include "scene/CookieMap.h"
#include "scene/RenderTimings.h"
#include "server/DebugChannels.h"
#include "server/OsgSceneServer.h"

#include <osgUtil/SceneView>

#include <optional>

namespace kz::openscenegraph {

/// The state of a server, shared by the files that its operations are spread over.
struct OsgSceneServer::Impl final : renderer::ExceptionCollection {
    Impl(OsgSceneServer& owner, gui_objects::scene_server::SceneServerProxy& ownersProxy);

    Orvanta::System::Level getWarningLevel() const override { return warningLevel; }
    void addException(const RenderingException& exception) override {
        collectedExceptions.push_back(exception);
    }

    void sendException(const RenderingException& exception, int clientId = primaryClientId);
    /// As one composite event, even when there is only one.
    void sendCollectedExceptions();
    /// Ten at most; any further ones stay pending.
    void reportOpenGLErrors();
    void sendLog(DebugChannel channel, const io_utils::DebugLogger& log);

    /// The update traversal, with which a frame and a paint begin.
    void update();

    /// Lets go of all that the scene holds in its OpenGL context. Makes no OpenGL call.
    void releaseGLObjects();

    OsgSceneServer& server;
    gui_objects::scene_server::SceneServerProxy& proxy;
    std::unique_ptr<CommandSender> commandSender;

    CameraList cameras;
    osg::ref_ptr<osgUtil::SceneView> sceneView;
    /// Unset until OpenGL has been used: a server that only paints must not touch another canvas's context.
    std::optional<unsigned> contextId;
    DepthPeeler depthPeeler;
    bool verifyContext = true;
    bool smoothing = true;
    gui_objects::Rectangle2d tile; ///< empty unless a picture is being drawn in tiles
    gui_objects::Rectangle2d outputArea;
    SamplePattern samples; ///< of the last frame, for which hit tests answer

    gui_objects::font::FontFactory* fontFactory = nullptr;
    CookieMap<std::shared_ptr<Font>> fonts;

    bool collectStatistics = false;
    RenderTimings timings;
    RenderStatCounts statCounts;
    int peeledCameras = 0;
    int freeGpuMemory = 0;

    DebugChannels logs;
    Orvanta::System::Level warningLevel = Orvanta::System::Level::Warning;
    std::vector<RenderingException> collectedExceptions;
};

} // namespace kz::openscenegraph
