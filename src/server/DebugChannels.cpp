/*
 * Translates channel names to numbers and keeps, by number, whether each channel is on and which
 * file it writes to. A switch takes effect at once on a log that lasts, while for the other
 * channels it is only recorded, until openLog() builds a log from the record.
 */
#include "server/DebugChannels.h"

#include "kzcore/SceneServer.h"
#include "protocol/Events.h"

#include <algorithm>

namespace kz::openscenegraph {
namespace {

/// By channel number.
constexpr std::array<std::string_view, 9> channelNames = {
    "",        "depthsort", "drawing",   "projections", "server", "commandexecutioncontext",
    "hittest", "cameras",   "servertext"};

} // namespace

DebugChannel debugChannelFromName(std::string_view name) {
    // The place in the table is the enum's value, so both must keep one order: "drawing" stands at
    // index 2 and gives Drawing.
    const auto* found = std::ranges::find(channelNames, name);
    return found != channelNames.end() ? DebugChannel(found - channelNames.begin()) : DebugChannel::Unknown;
}

void sendDebugLog(SceneServerFrontEnd& server, int clientId, DebugChannel channel,
                  const io_utils::DebugLogger& log) {
    if (!log.enabled())
        return;
    const std::string name(channelNames[static_cast<int>(channel)]);
    if (const std::vector<std::string> lines = log.getContents(); !lines.empty())
        server.sendEventToClient(clientId, std::make_unique<DebugLogEvent>(name, lines));
}

void switchDebugLog(SceneServerFrontEnd& server, int clientId, DebugChannel channel,
                    io_utils::DebugLogger& log, bool on, const std::string& fileName) {
    // The lines must go out before logging is switched off, because sendDebugLog() skips a log
    // that is not enabled.
    if (!on)
        sendDebugLog(server, clientId, channel, log);
    log.setFilename(fileName);
    log.enableLogging(on);
}

void DebugChannels::set(SceneServerFrontEnd& frontEnd, int clientId, DebugChannel channel, bool on,
                        const std::string& fileName) {
    if (io_utils::DebugLogger* log = findLastingLog(channel))
        switchDebugLog(frontEnd, clientId, channel, *log, on, fileName);
    // Recorded under Unknown too, where a name that is not in the table ends up; that switches no
    // lasting log.
    records_[static_cast<int>(channel)] = {fileName, on};
}

io_utils::DebugLogger DebugChannels::openLog(DebugChannel channel) const {
    const DebugChannelRecord& record = records_[static_cast<int>(channel)];
    return {record.on, record.fileName};
}

io_utils::DebugLogger* DebugChannels::findLastingLog(DebugChannel channel) {
    switch (channel) {
    case DebugChannel::Server: return &server;
    case DebugChannel::Cameras: return &cameras;
    case DebugChannel::ServerText: return &serverText;
    default: return nullptr;
    }
}

} // namespace kz::openscenegraph
