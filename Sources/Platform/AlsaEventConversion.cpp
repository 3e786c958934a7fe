#include "Platform/AlsaEventConversion.h"

#include <algorithm>

#include "VeldrinCore/Midi/MidiEngine.h"
#include "VeldrinCore/Midi/UniversalMIDIPacket.h"

namespace veldrin::alsa {

namespace {

// Sets apart port references from client (device) references.
constexpr MidiObjectRef kPortFlag = 0x01000000;
constexpr MidiObjectRef kClientFlag = 0x02000000;

std::uint8_t seven(int value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0, 127));
}

}  // namespace

MidiObjectRef endpointRef(int client, int port) {
    return kPortFlag | (static_cast<MidiObjectRef>(client & 0xFF) << 8) |
           static_cast<MidiObjectRef>(port & 0xFF);
}

SequencerAddress addressOf(MidiObjectRef ref) {
    SequencerAddress address;
    address.client = static_cast<unsigned char>((ref >> 8) & 0xFF);
    address.port = static_cast<unsigned char>(ref & 0xFF);
    return address;
}

MidiObjectRef clientRef(int client) {
    return kClientFlag | static_cast<MidiObjectRef>(client & 0xFF);
}

std::optional<std::uint32_t> wordFromEvent(const SequencerEvent& event) {
    using Type = SequencerEventType;
    switch (event.type) {
        case Type::noteOn:
            return channelVoiceWord(event.velocity == 0 ? 0x8 : 0x9, event.channel,
                                    seven(event.note), seven(event.velocity));
        case Type::noteOff:
            return channelVoiceWord(0x8, event.channel, seven(event.note), seven(event.velocity));
        case Type::keyPressure:
            return channelVoiceWord(0xA, event.channel, seven(event.note), seven(event.velocity));
        case Type::controller:
            return channelVoiceWord(0xB, event.channel,
                                    seven(static_cast<int>(std::min(event.param, 127u))),
                                    seven(event.value));
        case Type::programChange:
            return channelVoiceWord(0xC, event.channel, seven(event.value), 0);
        case Type::channelPressure:
            return channelVoiceWord(0xD, event.channel, seven(event.value), 0);
        case Type::pitchBend: {
            // ALSA's bend is -8192…8191 around the centre; MIDI carries 0…16383, LSB first.
            const int bend = std::clamp(event.value, -8192, 8191) + 8192;
            return channelVoiceWord(0xE, event.channel, static_cast<std::uint8_t>(bend & 0x7F),
                                    static_cast<std::uint8_t>(bend >> 7));
        }
        default:
            return std::nullopt;
    }
}

std::optional<SequencerEvent> eventFromWord(std::uint32_t word) {
    using Type = SequencerEventType;
    if ((word >> 28) != 0x2) return std::nullopt;
    const auto status = static_cast<std::uint8_t>((word >> 20) & 0x0F);
    const auto number = static_cast<std::uint8_t>((word >> 8) & 0x7F);
    const auto value = static_cast<std::uint8_t>(word & 0x7F);
    SequencerEvent event;
    event.channel = static_cast<std::uint8_t>((word >> 16) & 0x0F);
    switch (status) {
        case 0x8:
        case 0x9:
        case 0xA:
            event.type = status == 0x8   ? Type::noteOff
                         : status == 0x9 ? Type::noteOn
                                         : Type::keyPressure;
            event.note = number;
            event.velocity = value;
            break;
        case 0xB:
            event.type = Type::controller;
            event.param = number;
            event.value = value;
            break;
        case 0xC:
            event.type = Type::programChange;
            event.value = number;
            break;
        case 0xD:
            event.type = Type::channelPressure;
            event.value = number;
            break;
        case 0xE:
            event.type = Type::pitchBend;
            event.value = ((value << 7) | number) - 8192;
            break;
        default:
            return std::nullopt;
    }
    return event;
}

std::vector<OutgoingMessage> outgoingMessages(std::span<const std::uint32_t> words) {
    std::vector<OutgoingMessage> messages;
    std::vector<std::uint8_t> sysEx;
    bool inSysEx = false;
    std::size_t index = 0;
    while (index < words.size()) {
        const std::uint32_t word = words[index];
        if ((word >> 28) == 0x2) {
            if (auto event = eventFromWord(word)) messages.emplace_back(*event);
        } else if ((word >> 28) == 0x3 && index + 1 < words.size()) {
            const SysExChunk chunk = decodeSysExWords(word, words[index + 1]);
            if (chunk.status == SysExChunk::complete || chunk.status == SysExChunk::start) {
                sysEx.assign({0xF0});
                inSysEx = true;
            }
            if (inSysEx) sysEx.insert(sysEx.end(), chunk.data().begin(), chunk.data().end());
            if (inSysEx &&
                (chunk.status == SysExChunk::complete || chunk.status == SysExChunk::end)) {
                sysEx.push_back(0xF7);
                messages.emplace_back(std::move(sysEx));
                sysEx = {};
                inSysEx = false;
            }
        }
        index += universalPacketSize(word);
    }
    return messages;
}

std::optional<MidiNotification> notificationFromEvent(const SequencerEvent& event) {
    using Type = SequencerEventType;
    switch (event.type) {
        case Type::clientStart:
        case Type::portStart:
            return MidiNotification::objectAdded;
        case Type::clientExit:
        case Type::portExit:
            return MidiNotification::objectRemoved;
        case Type::clientChange:
        case Type::portChange:
            return MidiNotification::setupChanged;
        default:
            return std::nullopt;  // subscriptions and everything else
    }
}

std::optional<std::int32_t> uniqueIDFromUsb(const std::string& vendorProduct,
                                            const std::optional<std::string>& serial,
                                            const std::optional<std::string>& usbPath) {
    if (serial && !serial->empty()) return nameHashIdentity("usb:" + vendorProduct + ":" + *serial);
    if (usbPath && !usbPath->empty()) return nameHashIdentity("usb-path:" + *usbPath);
    return std::nullopt;
}

}  // namespace veldrin::alsa
