#pragma once

#include "gui_objects/CData.h"
#include "gui_objects/Font.h"
#include "gui_objects/HitTestResult.h"
#include "kzcore/Command.h"
#include "kzcore/Event.h"
#include "kzcore/ImageWriter.h"
#include "kzcore/RenderSettings.h"
#include "services/Level.h"

#include <mutex>

namespace kz {

class SceneClientBackEnd;

/// The id of a server's first client, which receives what concerns the whole canvas.
inline constexpr int primaryClientId = 1;

/// The side of a scene server that clients talk to, from the host's thread.
class SceneServerFrontEnd {
public:
    virtual ~SceneServerFrontEnd() = default;

    /// Any thread. An event for a client that has left is dropped.
    virtual void sendEventToClient(int clientId, std::unique_ptr<Event> event) = 0;
    /// Waits for the rendering thread.
    virtual gui_objects::Rectangle2d
    getTextLogicalBounds(const gui_objects::font::TextBoundsRequest& request) = 0;
    /// Gives the new client's id.
    virtual int addClient(SceneClientBackEnd& client) = 0;
    virtual void removeClient(int clientId) = 0;
    /// A command that cannot be sent stays with the caller.
    virtual void sendCommand(int clientId, std::unique_ptr<Command>&& command, bool urgent) = 0;
    virtual void removeCommandExecutionContext(int clientId) = 0;
    /// Rendering thread.
    virtual void setDebugLogging(int clientId, const std::string& channel, bool on,
                                 const std::string& fileName) = 0;
};

/// The side of a scene server that commands work on, on the rendering thread.
class SceneServerBackEnd {
public:
    using Cookie = gui_objects::Cookie;
    using Font = gui_objects::font::Font;

    virtual ~SceneServerBackEnd() = default;

    virtual std::unique_ptr<gui_objects::CData> printToImageWriter(int clientId,
                                                                   std::unique_ptr<ImageWriter> writer) = 0;
    virtual bool isViewportValid() = 0;
    virtual std::unique_ptr<gui_objects::CData> getCData(int clientId, bool paint) = 0;
    virtual gui_objects::HitTestResult performHittest(const gui_objects::Rectangle2i& area) = 0;
    virtual void writeToFile(int clientId, const std::string& fileName, const std::string& options) = 0;

    virtual void insertCamera(int clientId, SceneNodeDummy* camera, unsigned index, bool depthSorted) = 0;
    virtual void replaceCamera(int clientId, SceneNodeDummy* oldCamera, SceneNodeDummy* newCamera,
                               bool depthSorted) = 0;
    virtual void removeCamera(int clientId, SceneNodeDummy* camera) = 0;
    virtual void reorderCameras(int clientId, const std::vector<SceneNodeDummy*>& cameras) = 0;

    virtual void setRenderMode(gui_objects::scene_server::RenderMode mode) = 0;
    virtual void setRenderingHint(gui_objects::scene_server::RenderingHints hint, bool on) = 0;
    virtual void setWarningLevel(Orvanta::System::Level level) = 0;
    virtual void setColor(gui_objects::Color4b color) = 0;
    virtual void causeExpose() = 0;
    virtual void setEnterExitEnabled(bool on) = 0;
    virtual void setCollectStatisticsEnabled(bool on) = 0;

    virtual void setFontFactory(gui_objects::font::FontFactory* factory) = 0;
    virtual std::shared_ptr<Font> createFont(const gui_objects::UTF16String& name, FontWeightType weight,
                                             FontAngleType angle, float points) = 0;
    virtual void registerFont(Cookie cookie, std::shared_ptr<Font> font) = 0;
    virtual void unregisterFont(Cookie cookie) = 0;
    virtual std::shared_ptr<Font> findFont(Cookie cookie) = 0;
    virtual gui_objects::Rectangle2d
    getTextLogicalBoundsBackEnd(const gui_objects::font::TextBoundsRequest& request) = 0;

    /// Called on the host's thread, while the client connects.
    virtual std::unique_ptr<CommandExecutionContext> doCreateCommandExecutionContext(int clientId) = 0;
};

/// Walks a server and then the context of each of its clients, by ascending id.
class ServerStateVisitor {
public:
    virtual ~ServerStateVisitor() = default;
    virtual void visitServer(SceneServerBackEnd& server) = 0;
    virtual void visitClient(int clientId, CommandExecutionContext& context) = 0;
};

/// The base of a renderer's scene server. It keeps the clients and their contexts.
class SceneServerImpl : public SceneServerFrontEnd, public SceneServerBackEnd {
public:
    void sendEventToClient(int clientId, std::unique_ptr<Event> event) override;
    int addClient(SceneClientBackEnd& client) override;
    void removeClient(int clientId) override;

    /// The rest belongs to the rendering thread. What the command throws reaches the caller.
    void executeCommand(int clientId, Command& command);
    void destroyCommandExecutionContext(int clientId);
    void acceptServerStateVisitor(ServerStateVisitor& visitor);

private:
    CommandExecutionContext* findContext(int clientId);

    std::mutex mutex_; ///< clients come and go on the host's thread
    int nextClientId_ = primaryClientId;
    std::map<int, SceneClientBackEnd*> clients_;
    std::map<int, std::unique_ptr<CommandExecutionContext>> contexts_;
};

/// Sends the exception being handled to a client, as an `ExceptionEvent`.
void sendCurrentException(SceneServerFrontEnd& server, int clientId) noexcept;

} // namespace kz
