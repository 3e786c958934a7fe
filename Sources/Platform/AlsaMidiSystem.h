#pragma once

#include <QSocketNotifier>
#include <map>
#include <memory>
#include <vector>

#include "Platform/AlsaEventConversion.h"
#include "VeldrinCore/Midi/SysExAssembler.h"
#include "VeldrinCore/Platform/MidiSystem.h"

// ALSA's types, declared here so that only the adapter's source includes ALSA's header.
struct _snd_seq;
struct snd_seq_event;
struct snd_seq_addr;

namespace veldrin {

// The MIDI system on the ALSA sequencer, read on the Qt main loop through the sequencer's
// poll descriptors. Hardware clients (those with a sound card) are devices, each port an
// entity; ports of other apps are endpoints without a device.
class AlsaMidiSystem : public MidiSystem {
  public:
    // Routes ALSA's own error messages (process-wide) into the log.
    AlsaMidiSystem();
    ~AlsaMidiSystem() override;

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

  private:
    std::vector<MidiEndpoint> endpoints(bool sources) const;
    void readEvents();
    void dispatch(const snd_seq_event& event);
    void deliver(const InputHandler& handler, MidiObjectRef source, const snd_seq_event& event);
    void output(int port, const snd_seq_addr* destination, std::span<const std::uint32_t> words);

    _snd_seq* seq_ = nullptr;
    int clientID_ = -1;
    int announcePort_ = -1;
    int inputPort_ = -1;
    int outputPort_ = -1;
    NotificationHandler onNotification_;
    InputHandler onInput_;
    std::map<int, InputHandler> virtualDestinations_;  // by own port
    std::map<MidiObjectRef, SysExAssembler> assemblers_;
    std::vector<std::unique_ptr<QSocketNotifier>> notifiers_;
};

}  // namespace veldrin
