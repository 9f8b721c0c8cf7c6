#pragma once

#include "kzcore/SceneClient.h"

namespace kz::openscenegraph {

struct OsgSceneClientImpl;
struct PeerLabel;

/// The client half of the protocol: turns the host's calls into commands, and the server's events into calls
/// of the host's sink and listeners. Host's thread only, except for `postEvent`.
///
/// Events run inside the requests that wait. Their handlers may use the client, and disconnect it, but must
/// not destroy it. Each call writes a line to the "client" debug channel.
class OsgSceneClient final : public SceneClient, public SceneClientBackEnd {
public:
    /// Connects to the server. Both arguments must outlive the connection.
    OsgSceneClient(EventSink& sink, SceneServerFrontEnd& server);
    ~OsgSceneClient() override;

    /// Afterwards commands are dropped, and no event arrives, not even one that is queued already.
    void disconnect() override;
    void postEvent(std::unique_ptr<Event> event) override;

    Cookie createCookie();
    Cookie createPeer(const std::string& className, SceneNode* node, UpdateState& state) override;
    /// From here on the nodes belong to the rendering thread.
    void postNode(Cookie peer, osg::Node* node, PeerLabel label);
    void postGroup(Cookie peer, osg::Node* top, osg::Node* attach, PeerLabel label);
    void destroyNodePeer(Cookie peer) override;

    Cookie registerPeerOwner(kzutils::KZReference* owner) override;
    void unregisterPeerOwner(Cookie sceneNodeId) override;
    /// Empty for the null cookie, an unknown id and an owner that is gone. A negative id is thrown.
    ombix::COSInterfacePtr getPeerOwner(Cookie sceneNodeId);

    void insertChild(Cookie parent, Cookie child, unsigned index) override;
    void replaceChild(Cookie parent, Cookie oldChild, Cookie newChild) override;
    void removeChild(Cookie parent, Cookie child) override;
    void reparentChildren(Cookie source, Cookie target) override;
    void insertCamera(Cookie camera, unsigned index, bool depthSorted) override;
    void replaceCamera(Cookie oldCamera, Cookie newCamera, bool depthSorted) override;
    void reorderCameras(const std::vector<Cookie>& cameras) override;

    Cookie createAndRegisterFont(const gui_objects::UTF16String& name, FontWeightType weight,
                                 FontAngleType angle, float points) override;
    void releaseFont(Cookie font) override;
    void setFont(Cookie textPeer, Cookie font) override;
    gui_objects::Rectangle2d
    doGetTextLogicalBounds(const gui_objects::font::TextBoundsRequest& request) override;

    void writeToFile(const std::string& fileName, const std::string& options) override;
    /// These two only log.
    void print(Cookie peer) override;
    void printToFile(const std::string& fileName, int width, int height) override;
    void tick() override;
    void tock() override;

    void setRenderMode(gui_objects::scene_server::RenderMode mode) override;
    void setRenderingHint(gui_objects::scene_server::RenderingHints hint, bool on) override;
    void setWarningLevel(Orvanta::System::Level level) override;
    void setRGBAColor(gui_objects::Color4b color) override;
    void causeExpose() override;
    void setEnterExitEnabled(bool on) override;

    gui_objects::Rectangle2i getDrawableRect() override;
    void setDrawableRect(const gui_objects::Rectangle2i& rectangle) override;
    void setWindowBounds(const gui_objects::Rectangle2i& bounds);
    int getScreenResolution() override;
    /// 0 brings back the default.
    void setScreenResolution(int resolution) override;

    void addRenderStatisticsListener(RenderStatisticsListener* listener) override;
    void removeRenderStatisticsListener(RenderStatisticsListener* listener) override;
    void addRenderExceptionListener(RenderExceptionListener* listener) override;
    void removeRenderExceptionListener(RenderExceptionListener* listener) override;
    void addDebugLogListener(DebugLogListener* listener) override;
    void removeDebugLogListener(DebugLogListener* listener) override;
    void addEnableWebOutputListener(WebOutputListener* listener) override;
    void removeEnableWebOutputListener(WebOutputListener* listener) override;
    void enableDebugLog(const std::string& channel, const std::string& state) override;

    /// The first of these three to be called gives the canvas about five seconds to get a viewport. The wait
    /// for the answer has no deadline: it fails when the command does, or when the waiting object dies.
    vy::ArrayPtr printToImageWriter(std::unique_ptr<ImageWriter> writer,
                                    const WaitingObjectReference& waiting) override;
    vy::ArrayPtr getCData(bool paint, const WaitingObjectReference& waiting) override;
    SceneNode* performHittest(const gui_objects::Rectangle2i& area, const WaitingObjectReference& waiting,
                              gui_objects::Point3d* hitPoint) override;

    Cookie sendACT() override;
    bool hasACTReturned(Cookie token) override;
    void markTokenReady(Cookie token);
    void markTokenReady(Cookie token, vy::ArrayPtr data);
    void processPendingEvents(int timeoutMs, int maxEvents, bool withInteractions) override;
    void processPendingEvents() override;

private:
    void sendCommandImpl(std::unique_ptr<Command>&& command, bool urgent) override;

    template <class CommandClass, class... Fields>
    void send(const Fields&... fields) {
        sendCommandToServer(std::make_unique<CommandClass>(fields...));
    }

    class Request;
    /// Sends a command whose last field is a token, and gives its answer.
    template <class CommandClass, class... Fields>
    vy::ArrayPtr ask(const WaitingObjectReference& waiting, Fields... fields);
    void pollForACT(Request& request, const WaitingObjectReference& waiting);
    void waitForViewport(const WaitingObjectReference& waiting);
    bool isViewportValid(const WaitingObjectReference& waiting);
    Cookie checkOutToken();
    vy::ArrayPtr retrieveTokenData(Cookie token);

    std::unique_ptr<OsgSceneClientImpl> state_;
    bool connected_ = false;
};

/// The library's `SceneClientCreationFunction`.
std::unique_ptr<SceneClient> createOsgSceneClient(SceneServerFrontEnd* server, EventSink& sink);

} // namespace kz::openscenegraph
