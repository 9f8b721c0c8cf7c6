#pragma once

#include "gui_objects/Font.h"
#include "gui_objects/Input.h"
#include "kzcore/Command.h"
#include "kzcore/Event.h"
#include "kzcore/ImageWriter.h"
#include "kzcore/RenderSettings.h"
#include "services/Level.h"

namespace kzutils {
class KZReference;
}
namespace graphics::primitive::world {
class SceneNode;
}

namespace kz {

class MsgException;
class SceneNodeException;
class SceneServerFrontEnd;
class UpdateState;

/// Receives the input of a canvas, with scene nodes resolved to host objects.
class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void buttonDown(const UI_EventRecord&) {}
    virtual void buttonUp(const UI_EventRecord&) {}
    virtual void buttonMotion(const UI_EventRecord&) {}
    virtual void keyDown(const UI_EventRecord&) {}
    virtual void keyUp(const UI_EventRecord&) {}
    /// The object is empty when it no longer exists.
    virtual void sceneNodeHit(const ombix::COSInterfacePtr&, const gui_objects::Point3d&,
                              const UI_EventRecord&) {}
    virtual void sceneNodeEnter(const ombix::COSInterfacePtr&) {}
    virtual void sceneNodeExit(const ombix::COSInterfacePtr&) {}
    /// Unlike the input, this may come while the host waits for an answer.
    virtual void resized(const gui_objects::Rectangle2i&) {}
};

class RenderStatisticsListener {
public:
    virtual ~RenderStatisticsListener() = default;
    virtual void onStatistics(const RenderStatistics& statistics) = 0;
};

class RenderExceptionListener {
public:
    virtual ~RenderExceptionListener() = default;
    virtual void onSceneNodeException(const SceneNodeException& exception) = 0;
    virtual void onOtherException(const MsgException& exception) = 0;
};

class DebugLogListener {
public:
    virtual ~DebugLogListener() = default;
    /// The lines are a cell array of character arrays.
    virtual void onDebugLog(const std::string& channel, std::shared_ptr<const vyArray> lines) = 0;
};

class WebOutputListener {
public:
    virtual ~WebOutputListener() = default;
    virtual void onEnableWebOutput(int value) = 0;
};

/// The host object on whose behalf a request waits.
class WaitingObjectReference {
public:
    virtual ~WaitingObjectReference() = default;
    virtual bool isValid() const = 0;
};

/// Everything that the host asks of the scene of one canvas. Host's thread only. Calls return at once, before
/// the server has acted, except those that take a waiting object and `doGetTextLogicalBounds`.
class SceneClient {
public:
    using Cookie = gui_objects::Cookie;
    using SceneNode = graphics::primitive::world::SceneNode;

    virtual ~SceneClient() = default;

    /// The null cookie when no peer was made. Bad data in the node is thrown.
    virtual Cookie createPeer(const std::string& className, SceneNode* node, UpdateState& state) = 0;
    virtual void destroyNodePeer(Cookie peer) = 0;
    /// Gives the scene-node id under which hits find the owner again.
    virtual Cookie registerPeerOwner(kzutils::KZReference* owner) = 0;
    virtual void unregisterPeerOwner(Cookie sceneNodeId) = 0;

    virtual void insertChild(Cookie parent, Cookie child, unsigned index) = 0;
    virtual void replaceChild(Cookie parent, Cookie oldChild, Cookie newChild) = 0;
    /// Also destroys the child's peer.
    virtual void removeChild(Cookie parent, Cookie child) = 0;
    virtual void reparentChildren(Cookie source, Cookie target) = 0;
    virtual void insertCamera(Cookie camera, unsigned index, bool depthSorted) = 0;
    virtual void replaceCamera(Cookie oldCamera, Cookie newCamera, bool depthSorted) = 0;
    virtual void reorderCameras(const std::vector<Cookie>& cameras) = 0;

    virtual Cookie createAndRegisterFont(const gui_objects::UTF16String& name, FontWeightType weight,
                                         FontAngleType angle, float points) = 0;
    virtual void releaseFont(Cookie font) = 0;
    virtual void setFont(Cookie textPeer, Cookie font) = 0;
    virtual gui_objects::Rectangle2d
    doGetTextLogicalBounds(const gui_objects::font::TextBoundsRequest& request) = 0;

    /// A request that fails reports the error to the user and gives null.
    virtual vy::ArrayPtr printToImageWriter(std::unique_ptr<ImageWriter> writer,
                                            const WaitingObjectReference& waiting) = 0;
    virtual vy::ArrayPtr getCData(bool paint, const WaitingObjectReference& waiting) = 0;
    /// An empty area stands for the point at its corner. `hitPoint`, if given, receives where the node was
    /// hit.
    virtual SceneNode* performHittest(const gui_objects::Rectangle2i& area,
                                      const WaitingObjectReference& waiting,
                                      gui_objects::Point3d* hitPoint) = 0;

    virtual void writeToFile(const std::string& fileName, const std::string& options) = 0;
    virtual void print(Cookie peer) = 0;
    virtual void printToFile(const std::string& fileName, int width, int height) = 0;
    virtual void tick() = 0;
    virtual void tock() = 0;

    virtual void setRenderMode(gui_objects::scene_server::RenderMode mode) = 0;
    virtual void setRenderingHint(gui_objects::scene_server::RenderingHints hint, bool on) = 0;
    virtual void setWarningLevel(Orvanta::System::Level level) = 0;
    virtual void setRGBAColor(gui_objects::Color4b color) = 0;
    virtual void causeExpose() = 0;
    virtual void setEnterExitEnabled(bool on) = 0;

    virtual gui_objects::Rectangle2i getDrawableRect() = 0;
    virtual void setDrawableRect(const gui_objects::Rectangle2i& rectangle) = 0;
    virtual int getScreenResolution() = 0;
    virtual void setScreenResolution(int resolution) = 0;

    virtual void addRenderStatisticsListener(RenderStatisticsListener* listener) = 0;
    virtual void removeRenderStatisticsListener(RenderStatisticsListener* listener) = 0;
    virtual void addRenderExceptionListener(RenderExceptionListener* listener) = 0;
    virtual void removeRenderExceptionListener(RenderExceptionListener* listener) = 0;
    virtual void addDebugLogListener(DebugLogListener* listener) = 0;
    virtual void removeDebugLogListener(DebugLogListener* listener) = 0;
    virtual void addEnableWebOutputListener(WebOutputListener* listener) = 0;
    virtual void removeEnableWebOutputListener(WebOutputListener* listener) = 0;
    /// The state is "on", "off" or the name of a file, which means on.
    virtual void enableDebugLog(const std::string& channel, const std::string& state) = 0;

    /// Asks for an acknowledgement, which returns once the commands sent before it have run.
    virtual Cookie sendACT() = 0;
    virtual bool hasACTReturned(Cookie token) = 0;
    virtual void processPendingEvents(int timeoutMs, int maxEvents, bool withInteractions) = 0;
    virtual void processPendingEvents() = 0;

    virtual void disconnect() = 0;

    /// `urgent` says that the host will wait for the command. One that cannot be sent is destroyed.
    void sendCommandToServer(std::unique_ptr<Command> command, bool urgent = false) {
        sendCommandImpl(std::move(command), urgent);
    }

protected:
    virtual void sendCommandImpl(std::unique_ptr<Command>&& command, bool urgent) = 0;
};

/// A client's end of its connection to a server, which must outlive the connection.
class SceneClientBackEnd {
public:
    virtual ~SceneClientBackEnd() = default;

    /// Called by the server, on any thread.
    virtual void postEvent(std::unique_ptr<Event> event) = 0;

    int getClientId() const { return clientId_; }

protected:
    void connect_to_server(SceneServerFrontEnd& server);
    void disconnect_from_server();
    /// Without a connection these two send nothing and measure nothing.
    void sendCommandImpl(std::unique_ptr<Command>&& command, bool urgent);
    gui_objects::Rectangle2d getTextLogicalBoundsBackEnd(const gui_objects::font::TextBoundsRequest& request);

private:
    SceneServerFrontEnd* server_ = nullptr;
    int clientId_ = 0;
};

} // namespace kz
