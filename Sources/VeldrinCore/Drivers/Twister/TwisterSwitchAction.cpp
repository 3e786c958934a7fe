#include "VeldrinCore/Drivers/Twister/TwisterSwitchAction.h"

#include <string_view>
#include <vector>

namespace veldrin {
namespace {

using Plain = TwisterSwitchAction::Plain;

constexpr std::string_view kMidiCase = "midi";
constexpr std::string_view kUnknownCase = "unknown";

std::vector<std::string_view> caseNames() {
    std::vector<std::string_view> names{kMidiCase};
    for (const auto& entry : EnumTable<Plain>::entries) names.push_back(entry.raw);
    names.push_back(kUnknownCase);
    return names;
}

TwisterSwitchAction::Value valueForCode(int code) {
    if (auto mode = pushModeForTwisterCode(code)) return TwisterSwitchAction::Midi{*mode};
    if (auto plain = caseForTwisterCode<Plain>(code)) return *plain;
    return TwisterSwitchAction::Unknown{code};
}

}  // namespace

TwisterSwitchAction::TwisterSwitchAction(int code) : value(valueForCode(code)) {}

std::string TwisterSwitchAction::label() const {
    if (const auto* midi = std::get_if<Midi>(&value))
        return std::string(veldrin::label(midi->mode));
    if (const auto* plain = std::get_if<Plain>(&value)) return std::string(veldrin::label(*plain));
    return "Unknown (" + std::to_string(std::get<Unknown>(value).code) + ")";
}

Json JsonCoding<TwisterSwitchAction>::encode(const TwisterSwitchAction& action) {
    if (const auto* midi = std::get_if<TwisterSwitchAction::Midi>(&action.value)) {
        return encodeCase(kMidiCase, toJson(midi->mode));
    }
    if (const auto* plain = std::get_if<Plain>(&action.value)) return encodeCase(rawValue(*plain));
    return encodeCase(kUnknownCase, std::get<TwisterSwitchAction::Unknown>(action.value).code);
}

TwisterSwitchAction JsonCoding<TwisterSwitchAction>::decode(const Json& json,
                                                            const std::string& path) {
    static const std::vector<std::string_view> names = caseNames();
    const auto decoded = decodeCase(json, names, path);
    if (decoded.name == kMidiCase) {
        return TwisterSwitchAction::Midi{
            fromJson<PushMode>(decoded.payload(), decoded.payloadPath())};
    }
    if (decoded.name == kUnknownCase) {
        return TwisterSwitchAction::Unknown{
            fromJson<int>(decoded.payload(), decoded.payloadPath())};
    }
    // decodeCase only gives back one of the names it was handed.
    return fromRawValue<Plain>(decoded.name).value();
}

}  // namespace veldrin
