#include "VeldrinCore/Drivers/Twister/TwisterSysEx.h"

#include <algorithm>
#include <cstddef>

namespace veldrin::TwisterSysEx {
namespace {

constexpr std::array<std::uint8_t, 3> kManufacturerId{0x00, 0x01, 0x79};

// Byte 3 of every message: which settings it is about.
constexpr std::uint8_t kGlobalSettings = 0x02;
constexpr std::uint8_t kKnobSettings = 0x04;

// Byte 4: what the message does with them.
constexpr std::uint8_t kGlobalReply = 0x01;
constexpr std::uint8_t kKnobReply = 0x00;
constexpr std::uint8_t kKnobRequest = 0x01;

// 00 01 79 02 01: the shortest global reply, one without parameters.
constexpr std::size_t kGlobalHeaderSize = 5;
// 00 01 79 04 00 kk pp tt nn: knob number, part, parts, parameter-byte count.
constexpr std::size_t kKnobHeaderSize = 9;

constexpr int kLastKnobNumber = TwisterSettings::knobCount;

// Global parameter ids.
constexpr std::uint8_t kSystemChannel = 0;
constexpr std::uint8_t kSideButtonsAreBanked = 1;
constexpr std::uint8_t kFirstSideButton = 2;  // ids 2–7, in button order
constexpr std::size_t kSideButtonCount = 6;
constexpr std::uint8_t kRgbBrightness = 31;
constexpr std::uint8_t kIndicatorBrightness = 32;
constexpr std::uint8_t kRingAnimationChannel = 34;
constexpr std::uint8_t kSwitchAnimationChannel = 35;
constexpr std::uint8_t kBankAnimations = 38;

// Knob parameter ids; 15 is reported but not used.
constexpr std::uint8_t kHasDetent = 10;
constexpr std::uint8_t kSensitivity = 11;
constexpr std::uint8_t kSwitchAction = 12;
constexpr std::uint8_t kSwitchChannel = 13;
constexpr std::uint8_t kSwitchNumber = 14;
constexpr std::uint8_t kEncoderChannel = 16;
constexpr std::uint8_t kEncoderNumber = 17;
constexpr std::uint8_t kEncoderType = 18;
constexpr std::uint8_t kActiveColor = 19;
constexpr std::uint8_t kInactiveColor = 20;
constexpr std::uint8_t kDetentColor = 21;
constexpr std::uint8_t kRingStyle = 22;
constexpr std::uint8_t kIsSuperKnob = 23;
constexpr std::uint8_t kShiftChannel = 24;

// Ring-style codes 0–3; other codes name no style.
constexpr std::array<RingStyle, 4> kRingStyleCodes{
    RingStyle::dot,
    RingStyle::bar,
    RingStyle::blendedBar,
    RingStyle::spread,
};

bool isDataByte(std::uint8_t byte) {
    return byte <= 0x7F;
}

// The table a run of id, value pairs spells; a final odd byte is dropped and a later value
// for the same id replaces an earlier one.
ParameterTable pairs(std::span<const std::uint8_t> bytes) {
    ParameterTable table;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) table[bytes[i]] = bytes[i + 1];
    return table;
}

std::optional<Reply> decodeGlobal(std::span<const std::uint8_t> bytes) {
    if (bytes[4] != kGlobalReply) return std::nullopt;
    return Reply::global(pairs(bytes.subspan(kGlobalHeaderSize)));
}

std::optional<Reply> decodeKnobPart(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kKnobHeaderSize || bytes[4] != kKnobReply) return std::nullopt;
    // Knob number 00 stands for the last knob.
    const int knobNumber = bytes[5] == 0 ? kLastKnobNumber : bytes[5];
    if (knobNumber > kLastKnobNumber) return std::nullopt;
    const int part = bytes[6];
    const int total = bytes[7];
    // At most the announced count of parameter bytes; fewer when the message ends first, and
    // whatever follows them is ignored.
    const auto rest = bytes.subspan(kKnobHeaderSize);
    const auto parameters = rest.first(std::min<std::size_t>(bytes[8], rest.size()));
    return Reply::knobPart(knobNumber - 1, part, total, pairs(parameters));
}

std::optional<int> number(const ParameterTable& table, std::uint8_t id) {
    const auto it = table.find(id);
    if (it == table.end()) return std::nullopt;
    return it->second;
}

std::optional<bool> flag(const ParameterTable& table, std::uint8_t id) {
    const auto value = number(table, id);
    if (!value) return std::nullopt;
    return *value != 0;
}

std::optional<RingStyle> ringStyleForCode(int code) {
    if (code < 0 || static_cast<std::size_t>(code) >= kRingStyleCodes.size()) return std::nullopt;
    return kRingStyleCodes[static_cast<std::size_t>(code)];
}

}  // namespace

std::optional<KnobRequest> knobRequest(int slot) {
    if (slot < 0 || slot >= TwisterSettings::knobCount) return std::nullopt;
    return KnobRequest{
        0x00,
        0x01,
        0x79,                                // manufacturer id
        kKnobSettings,                       // knob settings
        kKnobRequest,                        // request
        static_cast<std::uint8_t>(slot + 1)  // knob number 1–64
    };
}

std::optional<Reply> decode(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kGlobalHeaderSize) return std::nullopt;
    if (!std::ranges::equal(bytes.first(kManufacturerId.size()), kManufacturerId)) {
        return std::nullopt;
    }
    if (!std::ranges::all_of(bytes, isDataByte)) return std::nullopt;
    switch (bytes[3]) {
        case kGlobalSettings:
            return decodeGlobal(bytes);
        case kKnobSettings:
            return decodeKnobPart(bytes);
        default:
            return std::nullopt;
    }
}

TwisterSettings::Global global(const ParameterTable& from) {
    TwisterSettings::Global global;
    global.systemChannel = number(from, kSystemChannel);
    global.sideButtonsAreBanked = flag(from, kSideButtonsAreBanked);
    for (std::size_t i = 0; i < kSideButtonCount; ++i) {
        const auto code = number(from, static_cast<std::uint8_t>(kFirstSideButton + i));
        global.sideButtons.push_back(
            code ? std::optional(TwisterSettings::SideButtonFunction(*code)) : std::nullopt);
    }
    global.rgbBrightness = number(from, kRgbBrightness);
    global.indicatorBrightness = number(from, kIndicatorBrightness);
    global.ringAnimationChannel = number(from, kRingAnimationChannel);
    global.switchAnimationChannel = number(from, kSwitchAnimationChannel);
    global.bankAnimations = flag(from, kBankAnimations);
    return global;
}

std::optional<TwisterSettings::Knob> knob(const ParameterTable& from) {
    const auto hasDetent = flag(from, kHasDetent);
    const auto sensitivity = number(from, kSensitivity);
    const auto switchAction = number(from, kSwitchAction);
    const auto switchChannel = number(from, kSwitchChannel);
    const auto switchNumber = number(from, kSwitchNumber);
    const auto encoderChannel = number(from, kEncoderChannel);
    const auto encoderNumber = number(from, kEncoderNumber);
    const auto encoderType = number(from, kEncoderType);
    const auto activeColor = number(from, kActiveColor);
    const auto inactiveColor = number(from, kInactiveColor);
    const auto detentColor = number(from, kDetentColor);
    const auto ringStyle = number(from, kRingStyle);
    if (!hasDetent || !sensitivity || !switchAction || !switchChannel || !switchNumber ||
        !encoderChannel || !encoderNumber || !encoderType || !activeColor || !inactiveColor ||
        !detentColor || !ringStyle) {
        return std::nullopt;
    }
    return TwisterSettings::Knob{
        .hasDetent = *hasDetent,
        .sensitivity = *sensitivity,
        .switchAction = TwisterSettings::SwitchAction(*switchAction),
        .switchChannel = *switchChannel,
        .switchNumber = *switchNumber,
        .encoderChannel = *encoderChannel,
        .encoderNumber = *encoderNumber,
        .encoderType = TwisterSettings::EncoderType(*encoderType),
        .activeColor = *activeColor,
        .inactiveColor = *inactiveColor,
        .detentColor = *detentColor,
        .ringStyle = ringStyleForCode(*ringStyle),
        .isSuperKnob = flag(from, kIsSuperKnob).value_or(false),
        .shiftChannel = number(from, kShiftChannel),
    };
}

std::optional<TwisterSettings::Knob> joinKnobPart(const Reply::KnobPart& part,
                                                  PartTables& gathered) {
    if (part.part == 1) gathered.erase(part.slot);
    auto& table = gathered[part.slot];
    for (const auto& [id, value] : part.values) table[id] = value;
    if (part.part < part.total) return std::nullopt;
    auto result = knob(table);
    if (result) gathered.erase(part.slot);
    return result;
}

}  // namespace veldrin::TwisterSysEx
