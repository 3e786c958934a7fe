#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "VeldrinCore/Foundation/Json.h"
#include "VeldrinCore/Foundation/Published.h"
#include "VeldrinCore/Foundation/Uuid.h"
#include "VeldrinCore/Platform/Clock.h"
#include "VeldrinCore/Platform/Scheduler.h"
#include "VeldrinCore/Platform/SocketFactory.h"
#include "VeldrinCore/Platform/Task.h"
#include "VeldrinCore/Targets/Live/AbletonLiveTrack.h"
#include "VeldrinCore/Targets/Live/LiveFragmentAssembler.h"
#include "VeldrinCore/Targets/Live/LiveSession.h"

namespace veldrin {

struct EncoderMapping;

// The link to the app's own control-surface script inside Ableton Live: JSON datagrams on
// loopback (the app listens on 9032 and sends to the script on 9031), a "hello" every 2 s
// until the script answers, Live considered gone after 6 s of silence, and the picture of
// Live's session that the script's reports fill. It runs while it has users (views, targets,
// meter subscriptions).
class AbletonLive : public LiveSession {
  public:
    using Track = AbletonLiveTrack;
    using Parameter = AbletonLiveParameter;

    static constexpr int kListenPort = 9032;
    static constexpr int kScriptPort = 9031;
    static constexpr const char* kLoopback = "127.0.0.1";
    static constexpr double kWatchdogInterval = 2.0;
    static constexpr double kSilenceLimit = 6.0;

    enum class Toggle { mute, solo, arm };
    enum class Move { track, device };
    enum class Transport { play, stop, record, metronome };

    struct Master {
        double volume = 0;
        std::string volumeText;
        double cue = 0;
        std::string cueText;
        bool operator==(const Master&) const = default;
    };

    struct Dependencies {
        SocketFactory& sockets;
        Scheduler& scheduler;
        const Clock& clock;
        int listenPort = kListenPort;
        int scriptPort = kScriptPort;
    };

    explicit AbletonLive(Dependencies dependencies);
    ~AbletonLive() override;
    AbletonLive(const AbletonLive&) = delete;
    AbletonLive& operator=(const AbletonLive&) = delete;

    // The link.
    Published<bool> isConnected{false};
    void retain();
    void release();
    int users() const { return users_; }

    // The session as the script last reported it.
    Published<std::vector<Track>> tracks;
    Published<std::optional<std::int64_t>> selectedTrack;
    Published<std::string> deviceName;
    Published<std::string> deviceTrackName;
    Published<std::vector<Parameter>> parameters;
    Published<std::vector<std::string>> pageNames;
    Published<std::int64_t> page{0};
    Published<std::vector<std::optional<Parameter>>> pageParameters;
    Published<std::optional<bool>> isDeviceOn;
    Published<bool> isDeviceLocked{false};
    Published<std::vector<std::int64_t>> boxTracks;
    Published<std::int64_t> boxOffset{0};
    Published<std::vector<std::string>> returnNames;
    Published<Master> master;
    Published<bool> isPlaying{false};
    Published<bool> isRecording{false};
    Published<bool> isMetronomeOn{false};
    Published<double> tempo{0};
    const std::vector<double>& meters() const { return meters_; }

    // Commands; values are clamped to 0…1. A track number (0: the selected track, n > 0:
    // the n-th track, n < 0: place −n of the session box) that resolves to no track sends
    // nothing.
    void setParameter(std::int64_t index, double value);
    void setPageParameter(std::int64_t slot, double value);
    void movePage(std::int64_t step);
    void moveBox(std::int64_t step);
    void toggleDeviceOn();
    void toggleDeviceLock();
    void setVolume(std::int64_t track, double value);
    void setPan(std::int64_t track, double value);
    void setSend(std::int64_t send, std::int64_t track, double value);
    void setMasterVolume(double value);
    void setCueVolume(double value);
    void toggle(Toggle what, std::int64_t track);
    void select(std::int64_t track);
    void move(Move what, std::int64_t step);
    void transport(Transport what);

    // Live's track index for a mapping's track number, or none.
    std::optional<std::int64_t> trackIndex(std::int64_t number) const;
    std::optional<Track> track(std::int64_t number) const;

    // LiveSession.
    [[nodiscard]] Connection subscribeMeter(std::int64_t track, Handler handler) override;
    void setBoxWanted(bool wanted, const void* requester) override;

    // The bytes of one datagram (or of one reassembled message).
    void received(std::string_view bytes);

  private:
    void start();
    void stop();
    void connectToScript();
    void checkIn();
    void send(const Json& message);
    void dispatch(const std::string& type, const Json& message);
    void applyTracks(const Json& message);
    void applyDevice(const Json& message);
    void applyMeters(const Json& message);
    void unsubscribeMeter(std::uint64_t id);
    void sendTrackCommand(const char* command, std::int64_t track, Json message);
    std::optional<std::int64_t> commandTrack(std::int64_t number) const;

    SocketFactory& sockets_;
    Scheduler& scheduler_;
    const Clock& clock_;
    const int listenPort_;
    const int scriptPort_;

    int users_ = 0;
    std::unique_ptr<DatagramSocket> listener_;
    std::unique_ptr<DatagramSocket> connection_;
    std::vector<Connection> listenerConnections_;
    Connection connectionFailure_;
    std::vector<std::unique_ptr<DatagramSocket>> retired_;
    Task retireTask_;
    std::optional<double> lastHeard_;
    Task watchdog_;
    bool needsReconnect_ = false;
    LiveFragmentAssembler parts_;

    std::vector<double> meters_;
    struct MeterSubscription {
        std::int64_t track = 0;
        Handler handler;
    };
    std::map<std::uint64_t, MeterSubscription> meterSubscribers_;
    std::uint64_t nextSubscription_ = 0;
    std::set<const void*> boxUsers_;
    ConnectionMaker connections_;
};

// Whether a Live mapping needs the session box shown: a box press action, or a track action
// on a box place.
bool usesLiveBox(const EncoderMapping& mapping);

}  // namespace veldrin
