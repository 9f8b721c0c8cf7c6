/*
 * Implements both the front and the back end of a scene server in one object that keeps no state.
 * Clients, commands, cameras, fonts and settings are accepted and forgotten, so no call influences
 * a later one. Queries return null, false or an empty-braced default, which callers have to
 * handle.
 */
#pragma once

#include "kzcore/SceneServer.h"

namespace kz::test {

/// Takes every client for its first, and answers everything with nothing.
class NullSceneServer : public SceneServerFrontEnd, public SceneServerBackEnd {
public:
    using TextBoundsRequest = gui_objects::font::TextBoundsRequest;

    void sendEventToClient(int, std::unique_ptr<Event>) override {}
    gui_objects::Rectangle2d getTextLogicalBounds(const TextBoundsRequest&) override { return {}; }
    // Two clients added here get the same number and cannot be told apart by it.
    int addClient(SceneClientBackEnd&) override { return primaryClientId; }
    void removeClient(int) override {}
    // The pointer is taken by rvalue reference and not moved from, so the command is neither
    // executed nor destroyed here; it stays with the caller's pointer.
    void sendCommand(int, std::unique_ptr<Command>&&, bool) override {}
    void removeCommandExecutionContext(int) override {}
    void setDebugLogging(int, const std::string&, bool, const std::string&) override {}

    // The writer is passed by value, so unlike a command it is given up by the caller and
    // destroyed unused.
    std::unique_ptr<gui_objects::CData> printToImageWriter(int, std::unique_ptr<ImageWriter>) override {
        return nullptr;
    }
    bool isViewportValid() override { return false; }
    std::unique_ptr<gui_objects::CData> getCData(int, bool) override { return nullptr; }
    gui_objects::HitTestResult performHittest(const gui_objects::Rectangle2i&) override { return {}; }
    void writeToFile(int, const std::string&, const std::string&) override {}

    void insertCamera(int, SceneNodeDummy*, unsigned, bool) override {}
    void replaceCamera(int, SceneNodeDummy*, SceneNodeDummy*, bool) override {}
    void removeCamera(int, SceneNodeDummy*) override {}
    void reorderCameras(int, const std::vector<SceneNodeDummy*>&) override {}

    void setRenderMode(gui_objects::scene_server::RenderMode) override {}
    void setRenderingHint(gui_objects::scene_server::RenderingHints, bool) override {}
    void setWarningLevel(Orvanta::System::Level) override {}
    void setColor(gui_objects::Color4b) override {}
    void causeExpose() override {}
    void setEnterExitEnabled(bool) override {}
    void setCollectStatisticsEnabled(bool) override {}

    void setFontFactory(gui_objects::font::FontFactory*) override {}
    std::shared_ptr<Font> createFont(const gui_objects::UTF16String&, FontWeightType, FontAngleType,
                                     float) override {
        return nullptr;
    }
    // No reference is kept, so this call does not prolong the font's life, and a lookup with the
    // same cookie still gives null.
    void registerFont(Cookie, std::shared_ptr<Font>) override {}
    void unregisterFont(Cookie) override {}
    std::shared_ptr<Font> findFont(Cookie) override { return nullptr; }
    gui_objects::Rectangle2d getTextLogicalBoundsBackEnd(const TextBoundsRequest&) override { return {}; }

    // No context is made, so whoever asks must expect null.
    std::unique_ptr<CommandExecutionContext> doCreateCommandExecutionContext(int) override { return nullptr; }
};

} // namespace kz::test
