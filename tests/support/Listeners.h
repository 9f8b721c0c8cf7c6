#pragma once

#include "kzcore/SceneClient.h"

#include <map>

namespace test {

/// Keeps the debug logs that reach a client while it lives.
class LogRecorder : public kz::DebugLogListener {
public:
    explicit LogRecorder(kz::SceneClient& client) : client_(client) { client.addDebugLogListener(this); }
    ~LogRecorder() override { client_.removeDebugLogListener(this); }

    /// The lines of the channel since the last call.
    std::vector<std::string> take(const std::string& channel) { return std::move(lines_[channel]); }

private:
    void onDebugLog(const std::string& channel, std::shared_ptr<const vyArray> lines) override {
        for (std::size_t i = 0; i < vyGetNumberOfElements(lines.get()); ++i)
            lines_[channel].push_back(vyArrayToStdString(vyGetCell(lines.get(), i)));
    }

    kz::SceneClient& client_;
    std::map<std::string, std::vector<std::string>> lines_;
};

/// Keeps the statistics of the frames drawn while it lives.
class StatisticsRecorder : public kz::RenderStatisticsListener {
public:
    explicit StatisticsRecorder(kz::SceneClient& client) : client_(client) {
        client.addRenderStatisticsListener(this);
    }
    ~StatisticsRecorder() override { client_.removeRenderStatisticsListener(this); }

    std::vector<kz::RenderStatistics> frames;

private:
    void onStatistics(const kz::RenderStatistics& statistics) override { frames.push_back(statistics); }

    kz::SceneClient& client_;
};

} // namespace test
