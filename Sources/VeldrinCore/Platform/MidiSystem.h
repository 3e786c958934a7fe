#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace veldrin {

// An endpoint (a source or a destination), entity or device of the MIDI system. References
// are stable while the object exists; 0 is never a valid reference.
using MidiObjectRef = std::uint32_t;

// A failed call into the MIDI system: the operation that failed (the system's own name for
// it), its error code and, where the system has one, its reason as text; `meaning` says in a
// user's words what is missing, where the system knows (empty otherwise).
struct MidiSystemError {
    std::string operation;
    std::int32_t code = 0;
    std::string reason;
    std::string meaning = {};

    bool operator==(const MidiSystemError&) const = default;
};

// What changed in the MIDI setup. The raw values are the notification ids the engine
// filters on; only the first three describe a change of the endpoints.
enum class MidiNotification : std::int32_t {
    setupChanged = 1,
    objectAdded = 2,
    objectRemoved = 3,
    propertyChanged = 4,
    thruConnectionsChanged = 5,
    serialPortOwnerChanged = 6,
    ioError = 7,
};

// One source or destination as the system lists it.
struct MidiEndpoint {
    MidiObjectRef ref = 0;
    // The name to show and to match; absent when the system has none for the endpoint.
    std::optional<std::string> displayName;
    // The group of endpoints the endpoint belongs to; absent for endpoints that apps create.
    std::optional<MidiObjectRef> entity;
    // The hardware device of the entity; absent when the entity has none.
    std::optional<MidiObjectRef> device;

    bool operator==(const MidiEndpoint&) const = default;
};

// One hardware device. Properties the system cannot read are absent.
struct MidiDevice {
    MidiObjectRef ref = 0;
    std::optional<std::string> name;
    std::optional<std::string> manufacturer;
    std::optional<std::string> model;
    // The driver that serves the device (virtual and network buses are told apart by it).
    std::optional<std::string> driverOwner;
    // A number that stays the same for the same unit across plugging and restarts.
    std::optional<std::int32_t> uniqueID;
    std::optional<bool> offline;
    // The device's entities, in the system's order.
    std::vector<MidiObjectRef> entities;

    bool operator==(const MidiDevice&) const = default;
};

// The MIDI system as the engine uses it: one client with one input and one output port.
// Every callback runs on the main thread, synchronously from the main loop, so a receiver
// may touch engine state directly. Messages travel as Universal MIDI Packet words in the
// MIDI 1.0 protocol: one-word channel voice packets (type 2) and two-word SysEx7 packets
// (type 3).
class MidiSystem {
  public:
    // The words of one packet from one connected source: at most 64 words (the receiver reads
    // no more), holding one or more whole Universal MIDI Packets.
    using InputHandler =
        std::function<void(MidiObjectRef source, std::span<const std::uint32_t> words)>;
    using NotificationHandler = std::function<void(MidiNotification notification)>;

    virtual ~MidiSystem() = default;

    // Opens the client under `name`; `onNotification` hears every change of the setup.
    virtual std::optional<MidiSystemError> createClient(const std::string& name,
                                                        NotificationHandler onNotification) = 0;
    // The port connected sources deliver to; `onInput` receives what they send.
    virtual std::optional<MidiSystemError> createInputPort(const std::string& name,
                                                           InputHandler onInput) = 0;
    // The port sends leave through.
    virtual std::optional<MidiSystemError> createOutputPort(const std::string& name) = 0;
    // Closes the client and its ports and endpoints; no callback runs afterwards.
    virtual void disposeClient() = 0;

    // The sources and destinations of other clients in the system's order (the client's own
    // ports are never listed), and the hardware devices.
    virtual std::vector<MidiEndpoint> sources() const = 0;
    virtual std::vector<MidiEndpoint> destinations() const = 0;
    virtual std::vector<MidiDevice> devices() const = 0;

    // Routes a source to the input port; false when that fails.
    virtual bool connectSource(MidiObjectRef source) = 0;
    virtual void disconnectSource(MidiObjectRef source) = 0;

    // Sends the packets through the output port to `destination`, at once.
    virtual void send(MidiObjectRef destination, std::span<const std::uint32_t> words) = 0;

    // Endpoints of this client that other applications see and connect to. A virtual source
    // sends to whoever listens; a virtual destination delivers to its handler (the source
    // argument is then the destination's own reference).
    virtual std::optional<MidiObjectRef> createVirtualSource(const std::string& name) = 0;
    virtual std::optional<MidiObjectRef> createVirtualDestination(const std::string& name,
                                                                  InputHandler onInput) = 0;
    virtual void sendFromVirtualSource(MidiObjectRef source,
                                       std::span<const std::uint32_t> words) = 0;
    virtual void disposeVirtualEndpoint(MidiObjectRef endpoint) = 0;
};

}  // namespace veldrin
