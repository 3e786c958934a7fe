#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "VeldrinCore/Targets/Local/MeterTaps.h"

namespace veldrin::test {

// A sound server for the meters: applications' streams and the default output are set by the
// test; each recording made is logged in `recordings` ("<output> all" or "<output> 3,4") and
// fed through `feed(peaks)`, which adds a block to every live recording of that log entry.
class FakeMeterTaps : public MeterTaps {
  public:
    struct Shared {
        std::pair<float, float> peaks{0, 0};
        std::uint64_t blocks = 0;
        bool isLive = true;
    };
    struct FakeRecording : Recording {
        std::shared_ptr<Shared> shared;
        ~FakeRecording() override { shared->isLive = false; }
        std::pair<float, float> takePeaks() override {
            return std::exchange(shared->peaks, std::pair<float, float>{0, 0});
        }
        std::uint64_t blocks() const override { return shared->blocks; }
    };

    std::vector<std::uint32_t> streams(const std::string& prefix) override {
        std::vector<std::uint32_t> found;
        for (const auto& [id, app] : apps) {
            if (app.starts_with(prefix)) found.push_back(id);
        }
        return found;
    }
    std::optional<std::string> defaultOutput() override { return output; }
    std::unique_ptr<Recording> record(
        const std::string& device,
        const std::optional<std::vector<std::uint32_t>>& streams) override {
        std::string name = device + " ";
        if (!streams) {
            name += "all";
        } else {
            for (std::size_t i = 0; i < streams->size(); ++i) {
                name += (i ? "," : "") + std::to_string((*streams)[i]);
            }
        }
        recordings.push_back(name);
        if (failRecordings) return nullptr;
        auto recording = std::make_unique<FakeRecording>();
        recording->shared = std::make_shared<Shared>();
        live.push_back(recording->shared);
        return recording;
    }

    // A block of audio with these peaks reaches the newest recording.
    void feed(float left, float right) {
        if (live.empty()) return;
        auto& shared = *live.back();
        if (!shared.isLive) return;
        shared.peaks = {std::max(shared.peaks.first, left), std::max(shared.peaks.second, right)};
        ++shared.blocks;
    }
    int liveCount() const {
        int n = 0;
        for (const auto& s : live) n += s->isLive ? 1 : 0;
        return n;
    }

    std::map<std::uint32_t, std::string> apps;  // stream id → application id
    std::optional<std::string> output = "speakers";
    bool failRecordings = false;
    std::vector<std::string> recordings;
    std::vector<std::shared_ptr<Shared>> live;
};

}  // namespace veldrin::test
