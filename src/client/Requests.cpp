// The requests of `OsgSceneClient` that need no token.

#include "client/OsgSceneClientImpl.h"
#include "protocol/Commands.h"
#include "scene/JavaLookup.h"

namespace kz::openscenegraph {
namespace {

using Orvanta::System::Level;

/// Only the named levels travel; any other lets every message through.
int toLevelNumber(Level level) {
    // The matching enumerator itself is returned, so the number that travels is the one in
    // `Level::Value`. For `Level::Error` the second turn matches and ends the search.
    for (const Level::Value named : {Level::Info, Level::Error, Level::Warning, Level::Off})
        if (level == named)
            return named;
    return Level::All;
}

} // namespace

void OsgSceneClient::insertChild(Cookie parent, Cookie child, unsigned index) {
    // As in the other requests, the line is written before the command goes out, so the log names
    // the request even if sending it throws.
    state_->log.writeLine("insertChild(", parent, ", ", child, ", ", index, ")");
    send<InsertChildCommand>(parent, child, index);
}

// The old child comes before the new one, as in `replaceCamera`. All three arguments are plain
// cookies, so the compiler cannot catch a swapped pair.
void OsgSceneClient::replaceChild(Cookie parent, Cookie oldChild, Cookie newChild) {
    state_->log.writeLine("replaceChild(", parent, ", ", oldChild, ", ", newChild, ")");
    send<ReplaceChildCommand>(parent, oldChild, newChild);
}

void OsgSceneClient::removeChild(Cookie parent, Cookie child) {
    state_->log.writeLine("removeChild(", parent, ", ", child, ")");
    send<RemoveChildCommand>(parent, child);
}

void OsgSceneClient::reparentChildren(Cookie source, Cookie target) {
    state_->log.writeLine("reparentChildren(", source, ", ", target, ")");
    send<ReparentChildrenCommand>(source, target);
}

void OsgSceneClient::insertCamera(Cookie camera, unsigned index, bool depthSorted) {
    state_->log.writeLine("insertCamera(", camera, ", ", index, ", ", depthSorted, ")");
    send<InsertCameraCommand>(camera, index, depthSorted);
}

void OsgSceneClient::replaceCamera(Cookie oldCamera, Cookie newCamera, bool depthSorted) {
    state_->log.writeLine("replaceCamera(", oldCamera, ", ", newCamera, ", ", depthSorted, ")");
    send<ReplaceCameraCommand>(oldCamera, newCamera, depthSorted);
}

void OsgSceneClient::reorderCameras(const std::vector<Cookie>& cameras) {
    // The whole list of cookies is sent at once, and their order in the vector is the message.
    // This request writes no log line.
    send<ReorderCamerasCommand>(cameras);
}

// The client makes the cookie itself instead of waiting for the server to name the font. The
// caller can therefore use it at once, in `setFont` or in a request for text bounds.
Cookie OsgSceneClient::createAndRegisterFont(const gui_objects::UTF16String& name, FontWeightType weight,
                                             FontAngleType angle, float points) {
    const Cookie font = createCookie();
    state_->log.writeLine("createAndRegisterFont -> ", font);
    // Urgent, because the host is about to measure text with it.
    sendCommandToServer(std::make_unique<CreateAndRegisterFontCommand>(font, name, weight, angle, points),
                        true);
    return font;
}

void OsgSceneClient::releaseFont(Cookie font) {
    state_->log.writeLine("releaseFont(", font, ")");
    send<ReleaseFontCommand>(font);
}

void OsgSceneClient::setFont(Cookie textPeer, Cookie font) {
    state_->log.writeLine("setFont(", textPeer, ", ", font, ")");
    send<SetFontCommand>(textPeer, font);
}

gui_objects::Rectangle2d
OsgSceneClient::doGetTextLogicalBounds(const gui_objects::font::TextBoundsRequest& request) {
    // The back end's return value is the answer, so this request needs no token although it has a
    // result.
    state_->log.writeLine("doGetTextLogicalBounds(", request.font, ")");
    return getTextLogicalBoundsBackEnd(request);
}

void OsgSceneClient::writeToFile(const std::string& fileName, const std::string& options) {
    state_->log.writeLine("writeToFile(", fileName, ", ", options, ")");
    send<WriteToFileCommand>(fileName, options);
}

void OsgSceneClient::print(Cookie peer) {
    state_->log.writeLine("print(", peer, ")");
}

void OsgSceneClient::printToFile(const std::string&, int, int) {
    state_->log.writeLine("printToFile");
}

void OsgSceneClient::tick() {
    state_->log.writeLine("tick");
    send<TickCommand>(0);
}

void OsgSceneClient::tock() {
    state_->log.writeLine("tock");
    send<TockCommand>(0);
}

void OsgSceneClient::setRenderMode(gui_objects::scene_server::RenderMode mode) {
    // The log takes the mode as a number, while the command keeps the enumeration type.
    state_->log.writeLine("setRenderMode(", static_cast<int>(mode), ")");
    send<SetRenderModeCommand>(mode);
}

void OsgSceneClient::setRenderingHint(gui_objects::scene_server::RenderingHints hint, bool on) {
    state_->log.writeLine("setRenderingHint(", static_cast<int>(hint), ", ", on, ")");
    send<SetRenderingHintCommand>(hint, on);
}

void OsgSceneClient::setWarningLevel(Level level) {
    // The log gets the level's own name and the command the reduced number. A level outside the
    // four named ones is thus logged under its name but sent as `Level::All`.
    state_->log.writeLine("setWarningLevel(", level.getName(), ")");
    send<SetWarningLevelCommand>(toLevelNumber(level));
}

void OsgSceneClient::setRGBAColor(gui_objects::Color4b color) {
    state_->log.writeLine("setRGBAColor(", color.red, ",", color.green, ",", color.blue, ",", color.alpha,
                          ")");
    send<SetColorCommand>(color);
}

void OsgSceneClient::causeExpose() {
    state_->log.writeLine("causeExpose");
    send<CauseExposeCommand>(false);
}

void OsgSceneClient::setEnterExitEnabled(bool on) {
    state_->log.writeLine("setEnterExitEnabled(", on, ")");
    send<SetEnterExitEnabledCommand>(on);
}

// Answered from the shared state without asking the server. Before anything has set a rectangle,
// the caller gets the initial {0, 0, 560, 420}.
gui_objects::Rectangle2i OsgSceneClient::getDrawableRect() {
    state_->log.writeLine("getDrawableRect");
    return state_->drawableRect;
}

void OsgSceneClient::setDrawableRect(const gui_objects::Rectangle2i& rectangle) {
    state_->log.writeLine("setDrawableRect");
    // Both setters end in the same stored rectangle, and a call through this one leaves two lines
    // in the log.
    setWindowBounds(rectangle);
}

void OsgSceneClient::setWindowBounds(const gui_objects::Rectangle2i& bounds) {
    state_->log.writeLine("setWindowBounds(", bounds.getXMin(), ",", bounds.getYMin(), ",", bounds.getXMax(),
                          ",", bounds.getYMax(), ")");
    // Only the client's state changes here; no command is sent.
    state_->drawableRect = bounds;
}

int OsgSceneClient::getScreenResolution() {
    state_->log.writeLine("getScreenResolution");
    // Java is asked on the first call only, and the result is kept. A resolution set earlier
    // prevents the lookup altogether, and a lookup that gave 0 would be repeated on the next call.
    if (state_->screenResolution == 0)
        state_->screenResolution = getJavaDefaultScreenResolution();
    return state_->screenResolution;
}

void OsgSceneClient::setScreenResolution(int resolution) {
    state_->log.writeLine("setScreenResolution(", resolution, ")");
    // Storing 0 makes the next `getScreenResolution` look up the default again. Peers that
    // converted their sizes when they were created, such as the scissor rectangle, keep the pixels
    // they computed from the earlier resolution.
    state_->screenResolution = resolution;
}

} // namespace kz::openscenegraph
