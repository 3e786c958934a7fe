#include "Support/FakeMidiPort.h"

#include <cstdio>
#include <stdexcept>

#include "VeldrinCore/Midi/UniversalMIDIPacket.h"

namespace veldrin::test {

namespace {

MidiObjectRef named(const std::vector<MidiEndpoint>& endpoints, const std::string& name) {
    for (const auto& endpoint : endpoints) {
        if (endpoint.displayName == name) return endpoint.ref;
    }
    throw std::out_of_range("no fake MIDI port named " + name);
}

}  // namespace

FakeMidiPort::FakeMidiPort(FakeMidiSystem& midi, std::string portName)
    : midi_(midi),
      name_(std::move(portName)),
      source_(named(midi.sources(), name_)),
      destination_(named(midi.destinations(), name_)),
      read_(midi.sent().size()) {}

void FakeMidiPort::send(std::uint8_t status, int channel, int number, int value) {
    MIDIMessage message;
    message.kind = status == 0xB0   ? MIDIMessage::Kind::controlChange
                   : status == 0x90 ? MIDIMessage::Kind::noteOn
                                    : MIDIMessage::Kind::noteOff;
    message.channel = static_cast<std::uint8_t>(channel - 1);
    message.number = static_cast<std::uint8_t>(number);
    message.value = static_cast<std::uint8_t>(value);
    midi_.inject(source_, message);
}

void FakeMidiPort::controlChange(int channel, int number, int value) {
    send(0xB0, channel, number, value);
}

void FakeMidiPort::noteOn(int channel, int number, int velocity) {
    send(0x90, channel, number, velocity);
}

void FakeMidiPort::noteOff(int channel, int number) {
    send(0x80, channel, number, 0);
}

std::vector<FakeMidiPort::Bytes> FakeMidiPort::takeReceived() {
    std::vector<Bytes> messages;
    const auto& sent = midi_.sent();
    for (; read_ < sent.size(); ++read_) {
        if (sent[read_].destination != destination_) continue;
        bytes_.read(sent[read_].words,
                    [&messages](const Bytes& message) { messages.push_back(message); });
    }
    return messages;
}

std::string FakeMidiPort::hex(const Bytes& bytes) {
    std::string text;
    for (const auto byte : bytes) {
        char digits[4];
        std::snprintf(digits, sizeof digits, "%02X", byte);
        if (!text.empty()) text += ' ';
        text += digits;
    }
    return text;
}

std::string FakeMidiPort::takeReceivedHex() {
    std::string text;
    for (const auto& message : takeReceived()) {
        if (!text.empty()) text += " | ";
        text += hex(message);
    }
    return text;
}

}  // namespace veldrin::test
