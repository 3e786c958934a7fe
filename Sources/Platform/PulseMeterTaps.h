#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "VeldrinCore/Foundation/Log.h"
#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Targets/Local/MeterTaps.h"

namespace veldrin {

class PulseAudioClient;

// Meter recordings at the sound server: the default sink's monitor for the whole output, and
// one monitor stream per playback stream for an application. The server sends peaks (it
// measures them itself), a hundred per second; PulseAudio's thread keeps the highest until
// the meter takes them.
class PulseMeterTaps : public MeterTaps {
  public:
    static constexpr std::uint32_t kPeaksPerSecond = 100;

    explicit PulseMeterTaps(PulseAudioClient& client);

    std::vector<std::uint32_t> streams(const std::string& prefix) override;
    std::optional<std::string> defaultOutput() override;
    std::unique_ptr<Recording> record(
        const std::string& output,
        const std::optional<std::vector<std::uint32_t>>& streams) override;

    // An application is named by its desktop-file id ("spotify.desktop"); one whose streams
    // carry another name gets it here ("music.desktop" → "rhythmbox").
    void setAlias(const std::string& identifier, const std::string& streamName) {
        aliases_[identifier] = streamName;
    }
    // Whether a playback stream with these properties belongs to the application `prefix`
    // names: its application id starts with the prefix, or its id or program starts with the
    // prefix less ".desktop" (or with the prefix's alias).
    bool matches(const std::string& prefix,
                 const std::map<std::string, std::string>& properties) const;

  private:
    class PulseRecording;

    PulseAudioClient& client_;
    std::map<std::string, std::string> aliases_;
    Logger log_{"Veldrin", "AppAudioMeter"};
    Connection defaultChanged_;
    Connection inputsChanged_;
};

}  // namespace veldrin
