#pragma once

#include "kzcore/DebugLogger.h"

#include <array>

namespace kz {
class SceneServerFrontEnd;
}

namespace kz::openscenegraph {

enum class DebugChannel {
    Unknown = 0,
    DepthSort = 1,
    Drawing = 2,
    Projections = 3,
    Server = 4,
    CommandExecutionContext = 5,
    Hittest = 6,
    Cameras = 7,
    ServerText = 8,
};

DebugChannel debugChannelFromName(std::string_view name);

/// Sends the log's lines, if it has any, to the client under the channel's name.
void sendDebugLog(SceneServerFrontEnd& server, int clientId, DebugChannel channel,
                  const io_utils::DebugLogger& log);

/// Switches a log that lasts. When it goes off, its lines go to the client that switched it.
void switchDebugLog(SceneServerFrontEnd& server, int clientId, DebugChannel channel,
                    io_utils::DebugLogger& log, bool on, const std::string& fileName);

/// The debug channels of one server. Three have logs that last; the others get a log for each operation.
class DebugChannels {
public:
    io_utils::DebugLogger server;
    io_utils::DebugLogger cameras;
    io_utils::DebugLogger serverText;

    void set(SceneServerFrontEnd& frontEnd, int clientId, DebugChannel channel, bool on,
             const std::string& fileName);

    /// A log for one operation, which is on if the channel is.
    io_utils::DebugLogger openLog(DebugChannel channel) const;

private:
    struct DebugChannelRecord {
        std::string fileName;
        bool on = false;
    };

    io_utils::DebugLogger* findLastingLog(DebugChannel channel);

    std::array<DebugChannelRecord, static_cast<int>(DebugChannel::ServerText) + 1> records_;
};

} // namespace kz::openscenegraph
