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

snd_seq_addr_t addressOf(MidiObjectRef ref) {
    snd_seq_addr_t address{};
    address.client = static_cast<unsigned char>((ref >> 8) & 0xFF);
    address.port = static_cast<unsigned char>(ref & 0xFF);
    return address;
}

MidiObjectRef clientRef(int client) {
    return kClientFlag | static_cast<MidiObjectRef>(client & 0xFF);
}

std::optional<std::uint32_t> wordFromEvent(const snd_seq_event_t& event) {
    const auto& note = event.data.note;
    const auto& control = event.data.control;
    switch (event.type) {
        case SND_SEQ_EVENT_NOTEON:
            return channelVoiceWord(note.velocity == 0 ? 0x8 : 0x9, note.channel, note.note,
                                    note.velocity);
        case SND_SEQ_EVENT_NOTEOFF:
            return channelVoiceWord(0x8, note.channel, note.note, note.velocity);
        case SND_SEQ_EVENT_KEYPRESS:
            return channelVoiceWord(0xA, note.channel, note.note, note.velocity);
        case SND_SEQ_EVENT_CONTROLLER:
            return channelVoiceWord(0xB, control.channel, seven(static_cast<int>(control.param)),
                                    seven(control.value));
        case SND_SEQ_EVENT_PGMCHANGE:
            return channelVoiceWord(0xC, control.channel, seven(control.value), 0);
        case SND_SEQ_EVENT_CHANPRESS:
            return channelVoiceWord(0xD, control.channel, seven(control.value), 0);
        case SND_SEQ_EVENT_PITCHBEND: {
            // ALSA's bend is -8192…8191 around the centre; MIDI carries 0…16383, LSB first.
            const int bend = std::clamp(control.value + 8192, 0, 16383);
            return channelVoiceWord(0xE, control.channel, static_cast<std::uint8_t>(bend & 0x7F),
                                    static_cast<std::uint8_t>(bend >> 7));
        }
        default:
            return std::nullopt;
    }
}

std::optional<snd_seq_event_t> eventFromWord(std::uint32_t word) {
    if ((word >> 28) != 0x2) return std::nullopt;
    snd_seq_event_t event;
    snd_seq_ev_clear(&event);
    const auto status = static_cast<std::uint8_t>((word >> 20) & 0x0F);
    const auto channel = static_cast<std::uint8_t>((word >> 16) & 0x0F);
    const auto number = static_cast<std::uint8_t>((word >> 8) & 0x7F);
    const auto value = static_cast<std::uint8_t>(word & 0x7F);
    switch (status) {
        case 0x8:
            snd_seq_ev_set_noteoff(&event, channel, number, value);
            break;
        case 0x9:
            snd_seq_ev_set_noteon(&event, channel, number, value);
            break;
        case 0xA:
            snd_seq_ev_set_keypress(&event, channel, number, value);
            break;
        case 0xB:
            snd_seq_ev_set_controller(&event, channel, number, value);
            break;
        case 0xC:
            snd_seq_ev_set_pgmchange(&event, channel, number);
            break;
        case 0xD:
            snd_seq_ev_set_chanpress(&event, channel, number);
            break;
        case 0xE:
            snd_seq_ev_set_pitchbend(&event, channel, ((value << 7) | number) - 8192);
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

std::optional<MidiNotification> notificationFromEvent(const snd_seq_event_t& event) {
    switch (event.type) {
        case SND_SEQ_EVENT_CLIENT_START:
        case SND_SEQ_EVENT_PORT_START:
            return MidiNotification::objectAdded;
        case SND_SEQ_EVENT_CLIENT_EXIT:
        case SND_SEQ_EVENT_PORT_EXIT:
            return MidiNotification::objectRemoved;
        case SND_SEQ_EVENT_CLIENT_CHANGE:
        case SND_SEQ_EVENT_PORT_CHANGE:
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
