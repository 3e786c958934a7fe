#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "VeldrinCore/Engine/ColorReportingTarget.h"
#include "VeldrinCore/Engine/ModeReportingTarget.h"
#include "VeldrinCore/Engine/ValueTextReportingTarget.h"
#include "VeldrinCore/Foundation/Json.h"
#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Model/NetworkSettings.h"
#include "VeldrinCore/Model/TargetOptions.h"
#include "VeldrinCore/Platform/Task.h"
#include "VeldrinCore/Targets/Hue/HueAPI.h"
#include "VeldrinCore/Targets/Hue/HueResourcePath.h"
#include "VeldrinCore/Targets/Hue/LatestValueSender.h"

namespace veldrin {

struct AppConfig;
struct EncoderMapping;
class HueBridgeQueue;
class HueEventStream;
class HueLightServices;

// One control bound to a Hue light, room or zone. A turn sets the brightness, colour,
// saturation or colour temperature; a press switches it on or off. Commands go out through
// a latest-value sender and the bridge's queue; the state comes back by polling (every 60 s
// while the bridge's event stream is up, every 3 s while not), by the stream's updates and,
// for the LED colour, from other targets of the same resource. Reports from the bridge are
// ignored for a moment after a local change, so echoes don't move the ring back.
class HueLightTarget : public ValueTextReportingTarget,
                       public ColorReportingTarget,
                       public ModeReportingTarget,
                       public std::enable_shared_from_this<HueLightTarget> {
  public:
    static constexpr double kLightEchoWindow = 1.5;
    static constexpr double kGroupEchoWindow = 2.5;
    static constexpr double kLightSendInterval = 0.1;
    static constexpr double kGroupSendInterval = 1.0;
    static constexpr double kConnectedPollInterval = 60.0;
    static constexpr double kDisconnectedPollInterval = 3.0;
    // "on" is left out of a command that repeats the bridge's known state this soon after a send.
    static constexpr double kOnRepeatWindow = 2.0;

    static constexpr const char* kNotPaired =
        "Connect your Hue bridge in Settings \u203A Philips Hue";
    static constexpr const char* kNoResource = "Choose a Hue light, room or zone";
    static constexpr const char* kKeyRefused =
        "The Hue bridge no longer recognizes Veldrin. Reconnect it.";

    HueLightTarget(HueLightServices& services, const NetworkSettings& settings,
                   std::string_view parameter, HueControl control);
    ~HueLightTarget() override;

    // The factory hook: the target of a `hueLight` mapping under `config`'s connection settings.
    static std::shared_ptr<HueLightTarget> make(HueLightServices& services,
                                                const EncoderMapping& mapping,
                                                const AppConfig& config);

    void start() override;
    void stop() override;
    void encoderChanged(double level) override;
    void pushChanged(bool isPressed) override;
    void recall(std::optional<double> value, std::optional<bool> isOn) override;

    // A CIE 1931 colour point as the bridge's hue (0…65535) and saturation (0…254).
    static std::pair<int, int> hueAndSaturation(double x, double y);
    // The LED hue (0…1) that stands for a colour temperature of `mirek`.
    static double temperatureHue(double mirek);

  private:
    struct Command {
        bool on = false;
        std::optional<int> bri;
        std::optional<int> hue;
        std::optional<int> sat;
        std::optional<int> ct;
    };

    double echoWindow() const;
    bool isQuiet() const;
    void noteWrite();
    void submit(const Command& command);
    void send(const Command& command, std::function<void()> done);
    void sent(const HueReply& reply, bool on, double sentAt);
    void poll();
    void polled(const HueReply& reply);
    void scheduleTimer(double interval);
    void apply(const Json& resource);
    void applyEvent(const Json& resource, bool colors);
    void listenToMembers(const Json& lightIDs);
    void announceColor(std::optional<double> hue);
    void showMode();
    void setOn(bool on);
    void report(std::optional<TargetStatus> status);
    void tellRing(double position);
    void tellColor(std::optional<double> hue);

    HueLightServices& services_;
    NetworkSettings settings_;
    HueControl control_;
    std::optional<HueResourcePath> resource_;
    std::shared_ptr<HueBridgeQueue> queue_;
    Task pollTimer_;
    bool isOn_ = false;
    std::optional<std::int64_t> lastSat_;
    std::optional<bool> bridgeOn_;
    std::optional<double> lastWrite_;
    std::optional<double> lastSend_;
    bool isPolling_ = false;
    bool isStopped_ = false;
    std::uint64_t id_;
    bool canDim_ = true;
    std::optional<std::string> colorMode_;
    bool hasColor_ = false;
    std::optional<std::int64_t> lastBri_;
    std::optional<std::int64_t> lastCT_;
    std::shared_ptr<HueEventStream> events_;
    std::optional<std::uint64_t> eventListener_;
    Connection connectionObserver_;
    std::map<std::string, std::uint64_t> memberListeners_;
    std::unique_ptr<LatestValueSender<Command>> sender_;
};

}  // namespace veldrin
