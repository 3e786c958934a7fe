#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Midi/MIDIDeviceLink.h"
#include "VeldrinCore/Midi/MIDIError.h"
#include "VeldrinCore/Platform/Clock.h"
#include "VeldrinCore/Platform/FileSystem.h"
#include "VeldrinCore/Platform/MidiSystem.h"
#include "VeldrinCore/Platform/Scheduler.h"
#include "VeldrinCore/Platform/Task.h"

namespace veldrin {

// The device identity of an endpoint without a readable hardware unit: the 32-bit FNV-1a
// hash of its display name's UTF-8 bytes, read as a signed number.
std::int32_t nameHashIdentity(std::string_view displayName);

// The app's one MIDI client: an input and an output port, the device links through which
// every controller driver talks to its hardware, the assignment of endpoints to links, the
// MIDI log and the lists of inputs no link takes. Lives on the main thread; the app makes
// one and hands it to whoever needs it.
class MidiEngine {
  public:
    using NameRule = MIDIDeviceLink::NameRule;

    // The name of the notification posted after every scan.
    static constexpr std::string_view devicesChangedName = "VeldrinCore.midiDevicesChanged";
    static constexpr std::string_view clientName = "VeldrinCore";
    static constexpr std::string_view inputPortName = "VeldrinCore In";
    static constexpr std::string_view outputPortName = "VeldrinCore Out";

    MidiEngine(MidiSystem& system, Scheduler& scheduler, const Clock& clock,
               FileSystem& fileSystem);
    ~MidiEngine();
    MidiEngine(const MidiEngine&) = delete;
    MidiEngine& operator=(const MidiEngine&) = delete;

    // Creates the client and both ports, then scans. Only the first call tries; when it
    // failed, every later call reports the same failure.
    std::optional<MIDIError> start();
    bool isStarted() const { return started_; }

    // Rebuilds the whole assignment of endpoints to links, then emits `devicesChanged`.
    // Does nothing before a successful start.
    void rescanEndpoints();

    // A new, disconnected link; scans at once when the engine is started.
    std::shared_ptr<MIDIDeviceLink> link(std::string label, NameRule matching);
    // Disconnects the link's sources and forgets it, then scans; an unknown link is ignored.
    void removeLink(const MIDIDeviceLink& link);
    const std::vector<std::shared_ptr<MIDIDeviceLink>>& links() const { return links_; }

    // The device identities of the sources whose names the rule accepts, in source order,
    // each once.
    std::vector<std::int32_t> devices(const NameRule& matching) const;

    // Sees every channel message any link receives, after the link's owner.
    std::function<void(const MIDIDeviceLink&, const MIDIMessage&)> tap;

    // Emitted after every scan, also when nothing changed ("VeldrinCore.midiDevicesChanged").
    Signal<> devicesChanged;

    // The MIDI log: a text file on the desktop with every message through the links.
    // Starting stops a running log; returns the new file's path, or nothing when no file
    // could be made. Stopping returns the path of the most recent log.
    std::optional<std::string> startLog();
    std::optional<std::string> stopLog();
    bool isLogging() const { return logFile_ != nullptr; }
    // Appends one message line while a log is open; `direction` is "in " or "out".
    void log(const MIDIDeviceLink& link, std::string_view direction,
             std::span<const std::uint8_t> bytes);

    // Display names of the sources no link takes (the app's own "Veldrin…" endpoints aside);
    // a source that only `besides` takes counts as free.
    std::vector<std::string> unclaimedSourceNames(const MIDIDeviceLink* besides = nullptr) const;
    // Hardware devices none of whose inputs a link takes: the device name and its first
    // input's name. Virtual and network buses are never listed.
    struct UnclaimedDevice {
        std::string device;
        std::string port;
        bool operator==(const UnclaimedDevice&) const = default;
    };
    std::vector<UnclaimedDevice> unclaimedHardware() const;

    // The MIDI section of the diagnostic report: devices with their ports, then the links.
    std::string diagnosticReport() const;

  private:
    friend class MIDIDeviceLink;

    struct Endpoint {
        MidiObjectRef ref;
        std::string name;
        std::int32_t device;
    };
    struct Setup {
        std::vector<Endpoint> sources;
        std::vector<Endpoint> destinations;
    };

    bool canSend() const { return outputPortReady_; }
    void sendWords(MidiObjectRef destination, std::span<const std::uint32_t> words);
    void handleNotification(MidiNotification notification);
    void handleInput(MidiObjectRef source, std::span<const std::uint32_t> words);
    std::shared_ptr<MIDIDeviceLink> linkWithSource(MidiObjectRef source) const;
    Setup listSetup() const;
    void detachLinks();
    void assign(const Setup& setup);
    bool anyLinkMatches(const std::string& name, const MIDIDeviceLink* besides = nullptr) const;

    MidiSystem& system_;
    Scheduler& scheduler_;
    const Clock& clock_;
    FileSystem& fileSystem_;

    std::vector<std::shared_ptr<MIDIDeviceLink>> links_;
    bool clientCreated_ = false;
    bool started_ = false;
    bool outputPortReady_ = false;
    std::optional<MIDIError> startError_;
    std::vector<Task> pendingScans_;

    std::unique_ptr<TextFile> logFile_;
    std::optional<std::string> logPath_;
    const double logStart_;
    std::vector<std::shared_ptr<MIDIDeviceLink>> logOnlyLinks_;
};

}  // namespace veldrin
