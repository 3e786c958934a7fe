#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "VeldrinCore/Engine/ValueTextReportingTarget.h"
#include "VeldrinCore/Foundation/Json.h"
#include "VeldrinCore/Foundation/Log.h"
#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Model/TargetOptions.h"

namespace veldrin {

class Clock;
class OBSClient;
struct EncoderMapping;

// One control bound to OBS Studio through the shared client: its turn sets an input's volume,
// its press mutes the input, toggles an output or studio mode, switches the program scene,
// shows or hides a source or turns a filter on or off. It reports the volume as a position
// with a decibel text, the pressed thing's on state as the indicator, and the connection as
// its status. The indicator follows only what OBS reports, never a press by itself.
class OBSTarget : public ValueTextReportingTarget, public std::enable_shared_from_this<OBSTarget> {
  public:
    // OBS's echo of a turn within this many seconds leaves the ring alone.
    static constexpr double kEchoWindow = 0.3;

    OBSTarget(const EncoderMapping& mapping, OBSClient& client, const Clock& clock);

    void start() override;
    void stop() override;
    void encoderChanged(double level) override;
    void pushChanged(bool isPressed) override;
    void recall(std::optional<double> value, std::optional<bool> isOn) override;

    // "−18.7 dB" (with U+2212), or "−∞ dB" for silence (−96 dB or below).
    static std::string volumeText(double decibels);

  private:
    void observeEvents();
    void readState();
    void readPush();
    void readOutput(const std::string& requestType);
    void readSceneItem();
    void reportConnection();
    void applyIndicator(bool state);
    void applyVolume(double decibels);
    void handleEvent(const std::string& type, const Json& data);
    void report(std::optional<TargetStatus> status);

    OBSClient& client_;
    const Clock& clock_;
    Logger log_;
    OBSTurn turn_;
    OBSPush push_;
    std::string input_;
    std::string scene_;
    std::string item_;
    std::vector<Connection> observers_;
    Connection connectionObserver_;
    Connection stateObserver_;
    std::optional<bool> isOn_;
    std::optional<std::int64_t> sceneItemID_;
    double lastLocalTurn_;
};

}  // namespace veldrin
