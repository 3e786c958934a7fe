#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "VeldrinCore/Drivers/LPD8/LPD8Hardware.h"
#include "VeldrinCore/Platform/Scheduler.h"
#include "VeldrinCore/Platform/Task.h"

namespace veldrin::test {

using LPD8Bytes = std::vector<std::uint8_t>;

// The 58 data bytes of an LPD8 program: its number, channel (0–15), the given toggle pads, and
// filler bytes that must come back unchanged.
inline LPD8Bytes programData(int number, int channel, const std::set<int>& togglePads = {}) {
    LPD8Bytes data(LPD8Hardware::kDataBytes);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i + 40);
    data[0] = static_cast<std::uint8_t>(number);
    data[1] = static_cast<std::uint8_t>(channel);
    for (int pad = 1; pad <= 8; ++pad) data[5 + 4 * (pad - 1)] = togglePads.contains(pad) ? 1 : 0;
    return data;
}

// The program dump the LPD8 sends for `data`.
inline LPD8Bytes lpd8Dump(const LPD8Bytes& data) {
    LPD8Bytes payload{0x47, 0x7F, 0x75, 0x63, 0x00, 0x3A};
    payload.insert(payload.end(), data.begin(), data.end());
    return payload;
}

// An LPD8 at the other end of `send`: it answers read requests after a short delay with the
// programs it holds, and stores writes when it takes them.
class FakeLPD8 {
  public:
    FakeLPD8(LPD8Hardware& hardware, Scheduler& scheduler)
        : hardware_(hardware), scheduler_(scheduler) {
        hardware.send = [this](std::span<const std::uint8_t> payload) {
            heard(LPD8Bytes(payload.begin(), payload.end()));
        };
    }

    std::map<int, LPD8Bytes> programs;
    std::set<int> silent;  // programs it does not answer
    bool takesWrites = true;
    std::vector<std::string> requests;

  private:
    void heard(LPD8Bytes payload) {
        if (payload.size() == 7 && payload[3] == 0x63) {
            const int number = payload[6];
            requests.push_back("read " + std::to_string(number));
            if (silent.contains(number) || !programs.contains(number)) return;
            replies_.push_back(scheduler_.after(
                0.01, [this, number] { hardware_.received(lpd8Dump(programs[number])); }));
        } else if (payload.size() == 64 && payload[3] == 0x61) {
            const LPD8Bytes data(payload.begin() + 6, payload.end());
            requests.push_back("write " + std::to_string(data[0]));
            if (takesWrites) programs[data[0]] = data;
        }
    }

    LPD8Hardware& hardware_;
    Scheduler& scheduler_;
    std::vector<Task> replies_;
};

}  // namespace veldrin::test
