// Sequencer events as other clients send them, and the packet words the app sends out. Records
// of 12 bytes make events with any field values: an event's word reads back as an event that
// gives the same word again; the input read as words splits into channel events and whole
// SysEx messages framed by F0 and F7 with data bytes between.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "FuzzCheck.h"
#include "Platform/AlsaEventConversion.h"

using namespace veldrin;

namespace {

alsa::SequencerEvent eventOf(const std::uint8_t* record) {
    alsa::SequencerEvent event;
    event.type = static_cast<alsa::SequencerEventType>(
        record[0] % (static_cast<int>(alsa::SequencerEventType::other) + 1));
    event.channel = record[1];
    event.note = record[2];
    event.velocity = record[3];
    std::memcpy(&event.param, record + 4, sizeof event.param);
    std::memcpy(&event.value, record + 8, sizeof event.value);
    return event;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (std::size_t at = 0; at + 12 <= size; at += 12) {
        const auto event = eventOf(data + at);
        (void)alsa::notificationFromEvent(event);
        const auto word = alsa::wordFromEvent(event);
        if (!word) continue;
        const auto again = alsa::eventFromWord(*word);
        FUZZ_CHECK(again.has_value());
        FUZZ_CHECK(again->channel < 16 && again->note < 128 && again->velocity < 128);
        FUZZ_CHECK(alsa::wordFromEvent(*again) == word);
    }

    std::vector<std::uint32_t> words(size / 4);
    if (!words.empty()) std::memcpy(words.data(), data, words.size() * 4);
    for (const auto& message : alsa::outgoingMessages(words)) {
        const auto* sysEx = std::get_if<std::vector<std::uint8_t>>(&message);
        if (!sysEx) continue;
        FUZZ_CHECK(sysEx->size() >= 2 && sysEx->front() == 0xF0 && sysEx->back() == 0xF7);
        for (std::size_t i = 1; i + 1 < sysEx->size(); ++i) FUZZ_CHECK((*sysEx)[i] < 0x80);
    }

    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto half = text.size() / 2;
    (void)alsa::uniqueIDFromUsb(text.substr(0, half), text.substr(half), std::nullopt);
    (void)alsa::uniqueIDFromUsb(text.substr(0, half), std::nullopt, text.substr(half));
    return 0;
}
