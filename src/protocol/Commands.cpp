/*
 * Carries out the commands that concern fonts, queries and server settings, each as a free
 * function that a `BasicCommand` calls with its fields. Settings are passed on to the scene
 * server, while font cookies, ticks and debug logging go through the context. A query is worked
 * out in place, and its result goes back to the client as an event with the query's token. A font
 * has to be registered under its cookie before `setFont` can find it.
 */
#include "protocol/Commands.h"

#include "kzcore/SceneServer.h"
#include "lines_text/text/TextDrawable.h"
#include "protocol/Events.h"

#include <osg/Geode>

namespace kz::openscenegraph::commands {
namespace {

// Builds the event from its fields, in the order of its constructor, and hands it to the context.
// The fields are taken by value and moved on because the image field of `PrintCompleteEvent` is a
// `unique_ptr`, which cannot be copied.
template <class Answer, class... Fields>
void answer(Context& context, Fields... fields) {
    context.sendEventToClient(std::make_unique<Answer>(std::move(fields)...));
}

} // namespace

void createAndRegisterFont(Context& context, Cookie font, const gui_objects::UTF16String& name,
                           FontWeightType weight, FontAngleType angle, float points) {
    context.registerFont(font, context.getServer()->createFont(name, weight, angle, points));
}

void setFont(Context& context, Cookie textPeer, Cookie font) {
    auto* node = dynamic_cast<osg::Geode*>(context.findNode(textPeer));
    const auto found = context.findFont(font);
    // A null node stays null through the cast, so an unknown peer ends here just like a node that
    // is no Geode, and no event is sent.
    if (!node || !found)
        return;
    for (unsigned i = 0; i < node->getNumDrawables(); ++i)
        if (auto* text = dynamic_cast<TextDrawable*>(node->getDrawable(i)))
            text->setFont(found);
}

void releaseFont(Context& context, Cookie font) {
    context.unregisterFont(font);
}

void isViewportValid(Context& context, Cookie token) {
    answer<IsValidEvent>(context, context.getServer()->isViewportValid() ? 1 : 0, token);
}

// The image is obtained before the event is built, so if the server throws, no answer is sent and
// the exception leaves the command.
void getCData(Context& context, bool paint, Cookie token) {
    answer<PrintCompleteEvent>(context, PrintStatus::Success, token,
                               context.getServer()->getCData(context.getClientId(), paint));
}

void printToImageWriter(Context& context, std::unique_ptr<ImageWriter> writer, Cookie token) {
    answer<PrintCompleteEvent>(
        context, PrintStatus::Success, token,
        context.getServer()->printToImageWriter(context.getClientId(), std::move(writer)));
}

void performHittest(Context& context, const gui_objects::Rectangle2i& area, Cookie token) {
    const gui_objects::HitTestResult result = context.getServer()->performHittest(area);
    // Only the hit at index 0 is reported. A miss is answered too, with a default cookie and
    // point, so that a client waiting for the token can go on.
    if (result.getNumHits() == 0)
        answer<HittestCompleteEvent>(context, token, Cookie(), gui_objects::Point3d());
    else
        answer<HittestCompleteEvent>(context, token, result.getHit(0), result.getIntersectionPoint(0));
}

void requestAcknowledge(Context& context, Cookie token) {
    answer<AcknowledgeEvent>(context, token);
}

// The unnamed int does nothing here but stays a field of the command, as the fields are taken from
// the parameter types.
void tick(Context& context, int) {
    context.tick();
}

void tock(Context& context, int number) {
    answer<TimerEvent>(context, number, context.tock());
}

void writeToFile(Context& context, const std::string& fileName, const std::string& options) {
    context.getServer()->writeToFile(context.getClientId(), fileName, options);
}

void setRenderMode(Context& context, gui_objects::scene_server::RenderMode mode) {
    context.getServer()->setRenderMode(mode);
}

void setRenderingHint(Context& context, gui_objects::scene_server::RenderingHints hint, bool on) {
    context.getServer()->setRenderingHint(hint, on);
}

void setWarningLevel(Context& context, int level) {
    context.getServer()->setWarningLevel(static_cast<Orvanta::System::Level::Value>(level));
}

void setColor(Context& context, gui_objects::Color4b color) {
    context.getServer()->setColor(color);
}

void causeExpose(Context& context, bool) {
    context.getServer()->causeExpose();
}

void setEnterExitEnabled(Context& context, bool on) {
    context.getServer()->setEnterExitEnabled(on);
}

void setCollectStatisticsEnabled(Context& context, bool on) {
    context.getServer()->setCollectStatisticsEnabled(on);
}

void enableDebugLog(Context& context, const std::string& channel, bool on, const std::string& fileName) {
    context.setDebugLogEnabled(channel, on, fileName);
}

void throwBadAlloc(Context&, int) {
    throw std::bad_alloc();
}

} // namespace kz::openscenegraph::commands
