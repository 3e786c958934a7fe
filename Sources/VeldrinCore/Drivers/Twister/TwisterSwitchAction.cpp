#include "VeldrinCore/Drivers/Twister/TwisterSwitchAction.h"

#include <string_view>
#include <vector>

namespace veldrin {
namespace {

using SwitchPlain = TwisterSwitchAction::Plain;

constexpr std::string_view kMidiSwitchCase = "midi";
constexpr std::string_view kUnknownSwitchCase = "unknown";

std::vector<std::string_view> switchActionCaseNames() {
    std::vector<std::string_view> names{kMidiSwitchCase};
    for (const auto& entry : EnumTable<SwitchPlain>::entries) names.push_back(entry.raw);
    names.push_back(kUnknownSwitchCase);
    return names;
}

TwisterSwitchAction::Value switchActionForCode(int code) {
    if (auto mode = pushModeForTwisterCode(code)) return TwisterSwitchAction::Midi{*mode};
    if (auto plain = caseForTwisterCode<SwitchPlain>(code)) return *plain;
    return TwisterSwitchAction::Unknown{code};
}

}  // namespace

TwisterSwitchAction::TwisterSwitchAction(int code) : value(switchActionForCode(code)) {}

std::string TwisterSwitchAction::label() const {
    if (const auto* midi = std::get_if<Midi>(&value))
        return std::string(veldrin::label(midi->mode));
    if (const auto* plain = std::get_if<Plain>(&value)) return std::string(veldrin::label(*plain));
    return "Unknown (" + std::to_string(std::get<Unknown>(value).code) + ")";
}

Json JsonCoding<TwisterSwitchAction>::encode(const TwisterSwitchAction& action) {
    if (const auto* midi = std::get_if<TwisterSwitchAction::Midi>(&action.value)) {
        return encodeCase(kMidiSwitchCase, toJson(midi->mode));
    }
    if (const auto* plain = std::get_if<SwitchPlain>(&action.value))
        return encodeCase(rawValue(*plain));
    return encodeCase(kUnknownSwitchCase,
                      std::get<TwisterSwitchAction::Unknown>(action.value).code);
}

TwisterSwitchAction JsonCoding<TwisterSwitchAction>::decode(const Json& json,
                                                            const std::string& path) {
    static const std::vector<std::string_view> names = switchActionCaseNames();
    const auto decoded = decodeCase(json, names, path);
    if (decoded.name == kMidiSwitchCase) {
        return TwisterSwitchAction::Midi{
            fromJson<PushMode>(decoded.payload(), decoded.payloadPath())};
    }
    if (decoded.name == kUnknownSwitchCase) {
        return TwisterSwitchAction::Unknown{
            fromJson<int>(decoded.payload(), decoded.payloadPath())};
    }
    // decodeCase only gives back one of the names it was handed.
    return fromRawValue<SwitchPlain>(decoded.name).value();
}

}  // namespace veldrin
