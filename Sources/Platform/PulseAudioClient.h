#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <pulse/introspect.h>
#include <pulse/subscribe.h>

#include "VeldrinCore/Foundation/Log.h"
#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Platform/Task.h"

struct pa_threaded_mainloop;
class QObject;

namespace veldrin {

class Scheduler;

// One connection to the sound server (PulseAudio, or PipeWire's Pulse server) on PulseAudio's
// own thread. Queries answer synchronously (the calling thread waits for the server, as the
// callers expect of a local server); writes answer asynchronously. Every answer and signal
// reaches the main loop before anyone else sees it. Made and used on the main thread.
//
// The server restarts on upgrades and logouts: when the connection ends, or cannot be made
// at start, the client connects again after `kFirstRetry` seconds, then after waits that
// double up to `kLongestRetry`, until it succeeds. A write under way when the connection ends
// is answered with an error.
class PulseAudioClient {
  public:
    static constexpr double kFirstRetry = 0.5;
    static constexpr double kLongestRetry = 30.0;

    struct Sink {
        std::uint32_t index = 0;
        std::string name;
        std::string description;
        std::map<std::string, std::string> properties;
        bool isHardware = false;
        int channels = 0;
        double volume = 0;  // the loudest channel, 1 = 100 %
        bool muted = false;
    };
    struct SinkInput {
        std::uint32_t index = 0;
        std::uint32_t sink = 0;
        std::map<std::string, std::string> properties;
        int channels = 0;
        double volume = 0;
    };

    // `server` as PulseAudio names servers ("unix:/path"); none: the user's default. Waits for
    // the first connection; `scheduler` times the attempts to connect again.
    explicit PulseAudioClient(Scheduler& scheduler,
                              std::optional<std::string> server = std::nullopt);
    ~PulseAudioClient();
    PulseAudioClient(const PulseAudioClient&) = delete;
    PulseAudioClient& operator=(const PulseAudioClient&) = delete;

    bool isConnected() const;
    // Why the connection failed or ended; empty while connected.
    std::string failure() const;

    std::vector<Sink> sinks();
    std::optional<Sink> sink(const std::string& name);
    // The default sink's name; none without one.
    std::optional<std::string> defaultSinkName();
    bool setDefaultSink(const std::string& name);
    std::vector<SinkInput> sinkInputs();
    bool setSinkInputVolume(std::uint32_t index, int channels, double volume);

    // Writes the sink's mute, then its volume (all channels alike); `done` gets 0 or the
    // server's error code of the volume write (negative), on the main loop.
    void writeSink(const std::string& name, std::optional<bool> mute, std::optional<double> volume,
                   std::function<void(int)> done);
    // Reads one sink; `done` gets none when it cannot be read, on the main loop.
    void readSink(const std::string& name, std::function<void(std::optional<Sink>)> done);

    // For recordings: the context, used with the loop locked.
    pa_context* context() const { return context_; }
    pa_threaded_mainloop* loop() const { return loop_; }
    // Runs `job` on the main loop unless this client is gone by then. Callable from any thread.
    void post(std::function<void()> job);

    // On the main loop: the connection ended (false) or was made again (true). Either way
    // `defaultSinkChanged` and `sinkInputsChanged` follow, as every sink and stream went or
    // came back (with new indices), and every recording made before has ended.
    Signal<bool> connectionChanged;
    // On the main loop: the default sink changed (its new name, empty without one).
    Signal<const std::string&> defaultSinkChanged;
    // The volume or mute of the sink with this name changed.
    Signal<const std::string&> sinkChanged;
    // A playback stream appeared or ended.
    Signal<> sinkInputsChanged;

  private:
    struct Pending;
    struct Write;
    bool connect();
    void closeContext();
    void contextChanged(std::uint64_t generation, bool ready);
    void scheduleRetry();
    void announceEverythingChanged(const std::string& defaultSink);
    bool wait(pa_operation* operation);
    std::string subscribe();
    static void stateChanged(pa_context* context, void* self);
    static void subscribed(pa_context* context, pa_subscription_event_type_t event,
                           std::uint32_t index, void* self);
    static void sinkToWrite(pa_context* context, const pa_sink_info* info, int eol, void* pending);
    static void pendingCancelled(pa_operation* operation, void* pending);
    static void writeCancelled(pa_operation* operation, void* write);

    Scheduler& scheduler_;
    std::optional<std::string> server_;
    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    // Counts the contexts made; news from an older one is stale. Written with the loop locked.
    std::uint64_t generation_ = 0;
    bool isConnected_ = false;  // as the main loop last heard
    Task retry_;
    double retryAfter_ = kFirstRetry;
    std::unique_ptr<QObject> poster_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::string lastDefaultSink_;  // on PulseAudio's thread
    Logger log_{"Veldrin", "SoundServer"};
};

}  // namespace veldrin
