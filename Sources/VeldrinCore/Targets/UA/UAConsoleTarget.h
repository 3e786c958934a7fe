#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "VeldrinCore/Engine/AlertReportingTarget.h"
#include "VeldrinCore/Engine/GestureCapableTarget.h"
#include "VeldrinCore/Engine/ValueTextReportingTarget.h"
#include "VeldrinCore/Foundation/Json.h"
#include "VeldrinCore/Foundation/Signal.h"

namespace veldrin {

class Clock;
class UAMixerClient;
class UASoloWatcher;

// One control bound to a UAD Console channel through the UA Mixer Engine: a turn sets one
// continuous property (fader, monitor level, gain, a send, a plug-in parameter) or, with the
// turn "meters", the ring shows the channel's level; a press toggles one switch. What changes
// in Console comes back as the ring, the switch LED and a value text (dB, or the parameter's
// own text). The control alerts while its input is soloed and is silenced while another input
// of its device is soloed (unless it is solo-safe).
class UAConsoleTarget : public ValueTextReportingTarget,
                        public AlertReportingTarget,
                        public GestureCapableTarget,
                        public std::enable_shared_from_this<UAConsoleTarget> {
  public:
    // The mixer's echo of a turn within this many seconds leaves the ring alone.
    static constexpr double kEchoWindow = 0.3;
    // The meter ring runs from this level (empty) to 0 dB (full).
    static constexpr double kMeterFloor = -77.0;
    static constexpr const char* kNoChannel = "Choose a UA Console channel";
    static constexpr const char* kNotRunning =
        "UAD Console isn't running (the UA Mixer Engine didn't answer)";
    static constexpr const char* kNotFound = "Not found in UAD Console: ";

    // `channel` is the channel path; `turn` and `push` are controls relative to it or whole
    // paths; any may be empty. Creating a target sends nothing.
    UAConsoleTarget(std::string channel, const std::string& turn, const std::string& push,
                    UAMixerClient& client, UASoloWatcher& soloWatcher, const Clock& clock);

    void start() override;
    void stop() override;
    void encoderChanged(double level) override;
    void pushChanged(bool isPressed) override;
    void recall(std::optional<double> value, std::optional<bool> isOn) override;
    std::optional<double> resetToDefault() override;
    void toggle(const std::string& name, std::function<void(bool)> completion) override;

    // "−12.3 dB" with the minus sign U+2212; "−∞ dB" at −96 dB and below.
    static std::string decibelText(double level);

  private:
    struct DisplayPath {
        std::string path;
        bool isText = false;
    };

    void connectionChanged(bool connected);
    void checkPaths();
    void checkNext(std::uint64_t generation, std::size_t step,
                   std::shared_ptr<std::vector<std::string>> missing);
    void reportCheck(const std::vector<std::string>& missing);
    void readRange(const Json& data);
    void turnValueChanged(const Json& value);
    void pushValueChanged(const Json& value);
    void soloChanged(const Json& value);
    void soloSafeChanged(const Json& value);
    void meterChanged(const std::string& path, const Json& value);
    void displayChanged(const Json& value);
    void updateSilenced();
    void setSwitch(const std::string& path, bool on);
    void applyPress();
    bool controlsMonitorMix() const;
    double knobPosition(double value) const;
    void report(std::optional<TargetStatus> status);
    template <typename Handler>
    void subscribe(const std::string& path, Handler handler);

    UAMixerClient& client_;
    UASoloWatcher& soloWatcher_;
    const Clock& clock_;
    std::string channel_;
    std::string devicePath_;
    std::optional<std::string> turnPath_;
    std::optional<std::string> pushPath_;
    std::vector<std::string> meterPaths_;
    std::optional<DisplayPath> displayPath_;

    Connection soloObserver_;
    std::set<std::string> soloedOnDevice_;
    bool isSoloSafe_ = false;
    bool isOwnSolo_ = false;
    bool isSilenced_ = false;
    double rangeLow_ = 0.0;
    double rangeHigh_ = 1.0;
    std::optional<double> lastRawTurn_;
    std::optional<bool> pushState_;
    std::vector<Connection> subscriptions_;
    Connection connectionObserver_;
    std::optional<double> lastLocalTurn_;
    std::optional<double> turnDefault_;
    std::map<std::string, double> meterLevels_;
    // Bumped by each path check and by stop, so the answers of an older check are ignored.
    std::uint64_t checkGeneration_ = 0;
};

}  // namespace veldrin
