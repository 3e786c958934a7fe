#include "Support/FakeTwister.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "VeldrinCore/Midi/UniversalMIDIPacket.h"

namespace veldrin::test {

namespace {

// F0 00 01 79 02 00 F7 and F0 00 01 79 04 01 kk F7.
const FakeTwister::Bytes kGlobalRequest{0xF0, 0x00, 0x01, 0x79, 0x02, 0x00, 0xF7};
const FakeTwister::Bytes kKnobRequestHead{0xF0, 0x00, 0x01, 0x79, 0x04, 0x01};

}  // namespace

FakeTwister::FakeTwister(FakeMidiSystem& midi, Scheduler& scheduler, const std::string& name,
                         std::int32_t uniqueID)
    : midi_(midi), scheduler_(scheduler), device_(midi.addDevice(name, uniqueID)) {
    knob = [](int slot) { return factoryKnob(slot); };
    global = factoryGlobal();
    midi_.onSend = [this](MidiObjectRef destination, std::span<const std::uint32_t> words) {
        if (destination == midi_.destinationOf(device_)) heard(words);
    };
}

FakeTwister::~FakeTwister() {
    midi_.onSend = nullptr;
}

FakeTwister::Table FakeTwister::factoryGlobal() {
    return {{0, 4}, {1, 1}, {31, 127}, {32, 127}, {34, 6}, {35, 3}, {38, 1}};
}

FakeTwister::Table FakeTwister::factoryKnob(int slot) {
    const auto number = static_cast<std::uint8_t>(slot);
    return {
        {10, 0},       // no detent
        {11, 1},       // sensitivity
        {12, 0},       // switch action: CC Hold
        {13, 2},       // switch channel
        {14, number},  // switch number
        {16, 1},       // encoder channel
        {17, number},  // encoder number
        {18, 1},       // encoder type: CC
        {19, 51},      // active colour
        {20, 1},       // inactive colour
        {21, 63},      // detent colour
        {22, 0},       // ring style: dot
        {23, 0},       // not a super knob
    };
}

void FakeTwister::controlChange(int channel, int number, int value) {
    midi_.inject(
        midi_.sourceOf(device_),
        MIDIMessage{MIDIMessage::Kind::controlChange, static_cast<std::uint8_t>(channel - 1),
                    static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(value)});
}

void FakeTwister::noteOn(int channel, int number, int velocity) {
    midi_.inject(
        midi_.sourceOf(device_),
        MIDIMessage{MIDIMessage::Kind::noteOn, static_cast<std::uint8_t>(channel - 1),
                    static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(velocity)});
}

void FakeTwister::noteOff(int channel, int number) {
    midi_.inject(midi_.sourceOf(device_),
                 MIDIMessage{MIDIMessage::Kind::noteOff, static_cast<std::uint8_t>(channel - 1),
                             static_cast<std::uint8_t>(number), 0});
}

void FakeTwister::programChange(int channel, int program) {
    midi_.inject(midi_.sourceOf(device_), MIDIMessage{MIDIMessage::Kind::programChange,
                                                      static_cast<std::uint8_t>(channel - 1),
                                                      static_cast<std::uint8_t>(program), 0});
}

void FakeTwister::sysEx(const Bytes& body) {
    midi_.injectSysEx(midi_.sourceOf(device_), body);
}

void FakeTwister::heard(std::span<const std::uint32_t> words) {
    bytes_.read(words, [this](const Bytes& message) {
        received_.push_back(message);
        if (message.front() == 0xF0) answer(message);
    });
}

void FakeTwister::answer(const Bytes& request) {
    if (request == kGlobalRequest && answersGlobal) {
        Bytes body{0x00, 0x01, 0x79, 0x02, 0x01};  // global reply
        for (const auto& [id, value] : global) body.insert(body.end(), {id, value});
        reply(std::move(body));
        return;
    }
    const bool isKnobRequest =
        request.size() == kKnobRequestHead.size() + 2 &&
        std::equal(kKnobRequestHead.begin(), kKnobRequestHead.end(), request.begin());
    if (!isKnobRequest || !answersKnobs) return;
    const int number = request[kKnobRequestHead.size()];
    const int slot = number - 1;
    Bytes parameters;
    for (const auto& [id, value] : knob(slot)) parameters.insert(parameters.end(), {id, value});
    auto part = [&](int index, int total, std::span<const std::uint8_t> values) {
        // 00 01 79 04 00 kk pp tt nn, then nn parameter bytes.
        const std::array<std::uint8_t, 9> head{0x00,
                                               0x01,
                                               0x79,
                                               0x04,
                                               0x00,
                                               static_cast<std::uint8_t>(number),
                                               static_cast<std::uint8_t>(index),
                                               static_cast<std::uint8_t>(total),
                                               static_cast<std::uint8_t>(values.size())};
        // Sized up front: GCC 12 at -O3 reports a copy out of bounds (a false one) when the
        // bytes are appended to a vector made from the head.
        Bytes body(head.size() + values.size());
        std::copy(head.begin(), head.end(), body.begin());
        std::copy(values.begin(), values.end(), body.begin() + head.size());
        return body;
    };
    if (!splitKnobs.contains(slot)) {
        reply(part(1, 1, parameters));
        return;
    }
    const std::size_t half = parameters.size() / 4 * 2;  // whole id, value pairs
    const std::span<const std::uint8_t> all(parameters);
    reply(part(1, 2, all.first(half)));
    if (!lostSecondParts.contains(slot)) reply(part(2, 2, all.subspan(half)));
}

void FakeTwister::reply(Bytes body) {
    std::erase_if(replies_, [](const Task& task) { return !task.isActive(); });
    replies_.push_back(
        scheduler_.after(replyDelay, [this, body = std::move(body)] { sysEx(body); }));
}

std::vector<FakeTwister::Bytes> FakeTwister::received() const {
    return {received_.begin() + static_cast<std::ptrdiff_t>(taken_), received_.end()};
}

std::vector<FakeTwister::Bytes> FakeTwister::takeReceived() {
    auto messages = received();
    taken_ = received_.size();
    return messages;
}

std::string FakeTwister::hex(const Bytes& bytes) {
    std::string text;
    for (const auto byte : bytes) {
        char digits[4];
        std::snprintf(digits, sizeof digits, "%02X", byte);
        if (!text.empty()) text += ' ';
        text += digits;
    }
    return text;
}

std::string FakeTwister::receivedHex() const {
    std::string text;
    for (const auto& message : received()) {
        if (!text.empty()) text += " | ";
        text += hex(message);
    }
    return text;
}

std::string FakeTwister::takeReceivedHex() {
    auto text = receivedHex();
    taken_ = received_.size();
    return text;
}

}  // namespace veldrin::test
