#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "VeldrinCore/Midi/MIDIMessage.h"
#include "VeldrinCore/Platform/MidiSystem.h"

namespace veldrin::test {

// A scriptable MIDI system: devices with their ports, plugging and unplugging, injected
// messages and SysEx, failing calls, and a record of every send.
class FakeMidiSystem : public MidiSystem {
  public:
    // Adds a hardware device with one entity whose ports bear `portName` (the device's own
    // name when empty); returns the device reference.
    MidiObjectRef addDevice(const std::string& name, std::optional<std::int32_t> uniqueID,
                            bool hasSource = true, bool hasDestination = true,
                            const std::string& portName = "");
    // Adds a further entity (a pair of ports) to a device; returns the entity reference.
    MidiObjectRef addEntity(MidiObjectRef device, const std::string& portName, bool hasSource,
                            bool hasDestination);
    // Sources and destinations of other apps: no entity, no device.
    MidiObjectRef addVirtualSource(const std::optional<std::string>& name);
    MidiObjectRef addVirtualDestination(const std::optional<std::string>& name);
    // Properties of a device as the system reports them.
    MidiDevice& device(MidiObjectRef device);

    // Takes a device and its ports out of the listing (and back in, in its old place).
    void unplug(MidiObjectRef device);
    void plug(MidiObjectRef device);
    // Tells the client about a change (unplug and plug do not).
    void notify(MidiNotification notification = MidiNotification::setupChanged);

    // The first source or destination of a device, or of a name.
    MidiObjectRef sourceOf(MidiObjectRef device) const;
    MidiObjectRef destinationOf(MidiObjectRef device) const;
    MidiObjectRef sourceNamed(const std::string& name) const;

    // Delivers words from `source` to the input port, as the system would: only while the
    // source is connected.
    void injectWords(MidiObjectRef source, std::span<const std::uint32_t> words);
    void inject(MidiObjectRef source, const MIDIMessage& message);
    void injectSysEx(MidiObjectRef source, std::span<const std::uint8_t> body);

    // Makes the named operation ("createClient", "createInputPort", "createOutputPort",
    // "createVirtualSource") fail with `error`; makes connecting `source` fail.
    void failOperation(const std::string& operation, MidiSystemError error);
    void failConnecting(MidiObjectRef source) { failingSources_.insert(source); }

    struct Sent {
        MidiObjectRef destination;
        std::vector<std::uint32_t> words;
    };
    const std::vector<Sent>& sent() const { return sent_; }
    // Called after each send is recorded, e.g. for a fake device that answers requests.
    std::function<void(MidiObjectRef destination, std::span<const std::uint32_t> words)> onSend;
    void clearSent() { sent_.clear(); }
    const std::set<MidiObjectRef>& connectedSources() const { return connected_; }
    bool clientExists() const { return clientExists_; }
    int createClientCalls() const { return createClientCalls_; }

    // MidiSystem
    std::optional<MidiSystemError> createClient(const std::string& name,
                                                NotificationHandler onNotification) override;
    std::optional<MidiSystemError> createInputPort(const std::string& name,
                                                   InputHandler onInput) override;
    std::optional<MidiSystemError> createOutputPort(const std::string& name) override;
    void disposeClient() override;
    std::vector<MidiEndpoint> sources() const override;
    std::vector<MidiEndpoint> destinations() const override;
    std::vector<MidiDevice> devices() const override;
    bool connectSource(MidiObjectRef source) override;
    void disconnectSource(MidiObjectRef source) override;
    void send(MidiObjectRef destination, std::span<const std::uint32_t> words) override;
    std::optional<MidiObjectRef> createVirtualSource(const std::string& name) override;
    std::optional<MidiObjectRef> createVirtualDestination(const std::string& name,
                                                          InputHandler onInput) override;
    void sendFromVirtualSource(MidiObjectRef source, std::span<const std::uint32_t> words) override;
    void disposeVirtualEndpoint(MidiObjectRef endpoint) override;

    // What the client's own virtual endpoints sent, and delivering to its destinations.
    const std::vector<Sent>& sentFromVirtualSources() const { return virtualSent_; }
    void clearVirtualSent() { virtualSent_.clear(); }
    void injectToVirtualDestination(MidiObjectRef destination,
                                    std::span<const std::uint32_t> words);

  private:
    struct Port {
        MidiEndpoint endpoint;
        bool isSource;
    };
    std::vector<MidiEndpoint> listed(bool sources) const;
    bool isPlugged(const MidiEndpoint& endpoint) const;
    std::optional<MidiSystemError> failure(const std::string& operation) const;

    MidiObjectRef nextRef_ = 100;
    std::vector<Port> ports_;
    std::vector<MidiDevice> devices_;
    std::set<MidiObjectRef> unplugged_;
    std::set<MidiObjectRef> connected_;
    std::set<MidiObjectRef> failingSources_;
    std::map<std::string, MidiSystemError> failures_;
    NotificationHandler onNotification_;
    InputHandler onInput_;
    std::map<MidiObjectRef, InputHandler> virtualDestinations_;
    std::set<MidiObjectRef> virtualSources_;
    bool clientExists_ = false;
    int createClientCalls_ = 0;
    std::vector<Sent> sent_;
    std::vector<Sent> virtualSent_;
};

}  // namespace veldrin::test
