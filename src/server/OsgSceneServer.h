#pragma once

#include "kzcore/SceneServerProxy.h"

namespace kz::openscenegraph {

/// The scene of one canvas: it holds the cameras and the fonts, draws or paints them, and answers hit tests.
/// It belongs to the canvas's rendering thread, except where its front end says otherwise. What goes wrong in
/// a frame is sent to the primary client. One that outlives the library keeps its scene until the process
/// ends.
class OsgSceneServer final : public SceneServerImpl {
public:
    struct Impl;

    explicit OsgSceneServer(gui_objects::scene_server::SceneServerProxy& proxy);
    ~OsgSceneServer() override;

    /// Keeps a clone. Without a sender, commands go nowhere.
    void setCommandSender(const CommandSender& sender);

    // What the proxy asks.

    void setViewport(const gui_objects::Rectangle2i& viewport);
    void setTileRectangles(const gui_objects::Rectangle2d& tile, const gui_objects::Rectangle2d& outputArea);
    void clearTileRectangles();
    void beginFrame();
    void endFrame();
    /// The context must be current.
    void cullAndDraw(unsigned contextId, bool flipY, double scaleX, double scaleY);
    void cullAndPaint(gui_objects::Draw2D& surface, bool clearBackground);
    /// With force, the objects of the former context are forgotten; without, they are freed in the current
    /// one.
    void restartOSG(unsigned contextId, bool force);
    /// Hits what lies within three pixels.
    gui_objects::HitTestResult hitTestPoint(int x, int y);
    /// Dropped when the level is below the warning level.
    void reportPeerError(Orvanta::System::Level level, const std::string& identifier,
                         const std::string& text);

    // The front end.

    gui_objects::Rectangle2d
    getTextLogicalBounds(const gui_objects::font::TextBoundsRequest& request) override;
    void sendCommand(int clientId, std::unique_ptr<Command>&& command, bool urgent) override;
    void removeCommandExecutionContext(int clientId) override;
    void setDebugLogging(int clientId, const std::string& channel, bool on,
                         const std::string& fileName) override;

    // The back end.

    std::unique_ptr<gui_objects::CData> printToImageWriter(int clientId,
                                                           std::unique_ptr<ImageWriter> writer) override;
    bool isViewportValid() override;
    std::unique_ptr<gui_objects::CData> getCData(int clientId, bool paint) override;
    gui_objects::HitTestResult performHittest(const gui_objects::Rectangle2i& area) override;
    /// A name that ends in ".stats" gets the statistics report, any other the scene in the format it names.
    void writeToFile(int clientId, const std::string& fileName, const std::string& options) override;

    void insertCamera(int clientId, SceneNodeDummy* node, unsigned index, bool depthSorted) override;
    void replaceCamera(int clientId, SceneNodeDummy* oldNode, SceneNodeDummy* newNode,
                       bool depthSorted) override;
    void removeCamera(int clientId, SceneNodeDummy* node) override;
    void reorderCameras(int clientId, const std::vector<SceneNodeDummy*>& nodes) override;

    void setRenderMode(gui_objects::scene_server::RenderMode mode) override;
    void setRenderingHint(gui_objects::scene_server::RenderingHints hint, bool on) override;
    void setWarningLevel(Orvanta::System::Level level) override;
    /// The background is always opaque.
    void setColor(gui_objects::Color4b color) override;
    void causeExpose() override;
    void setEnterExitEnabled(bool on) override;
    void setCollectStatisticsEnabled(bool on) override;

    /// Once only. The factory must outlive the server.
    void setFontFactory(gui_objects::font::FontFactory* factory) override;
    std::shared_ptr<Font> createFont(const gui_objects::UTF16String& name, FontWeightType weight,
                                     FontAngleType angle, float points) override;
    void registerFont(Cookie cookie, std::shared_ptr<Font> font) override;
    void unregisterFont(Cookie cookie) override;
    std::shared_ptr<Font> findFont(Cookie cookie) override;
    gui_objects::Rectangle2d
    getTextLogicalBoundsBackEnd(const gui_objects::font::TextBoundsRequest& request) override;

    std::unique_ptr<CommandExecutionContext> doCreateCommandExecutionContext(int clientId) override;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace kz::openscenegraph
