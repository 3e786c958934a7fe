#include "VeldrinCore/Drivers/Twister/TwisterSideButtonFunction.h"

#include <string_view>
#include <vector>

namespace veldrin {
namespace {

using F = TwisterSideButtonFunction;
using SideButtonPlain = F::Plain;

constexpr std::string_view kMidiSideButtonCase = "midi";
constexpr std::string_view kBankSideButtonCase = "bank";
constexpr std::string_view kUnknownSideButtonCase = "unknown";

std::vector<std::string_view> sideButtonCaseNames() {
    std::vector<std::string_view> names{kMidiSideButtonCase, kBankSideButtonCase,
                                        kUnknownSideButtonCase};
    for (const auto& entry : EnumTable<SideButtonPlain>::entries) names.push_back(entry.raw);
    return names;
}

F::Value sideButtonForCode(int code) {
    if (auto mode = pushModeForTwisterCode(code)) return F::Midi{*mode};
    if (auto plain = caseForTwisterCode<SideButtonPlain>(code)) return *plain;
    if (code >= kTwisterFirstBankCode && code < kTwisterFirstBankCode + kTwisterBankCodeCount) {
        return F::Bank{code - kTwisterFirstBankCode + 1};
    }
    return F::Unknown{code};
}

}  // namespace

TwisterSideButtonFunction::TwisterSideButtonFunction(int code) : value(sideButtonForCode(code)) {}

std::string TwisterSideButtonFunction::label() const {
    if (const auto* midi = std::get_if<Midi>(&value))
        return std::string(veldrin::label(midi->mode));
    if (const auto* plain = std::get_if<Plain>(&value)) return std::string(veldrin::label(*plain));
    if (const auto* bank = std::get_if<Bank>(&value)) return "Bank " + std::to_string(bank->number);
    return "Unknown (" + std::to_string(std::get<Unknown>(value).code) + ")";
}

Json JsonCoding<TwisterSideButtonFunction>::encode(const TwisterSideButtonFunction& function) {
    if (const auto* midi = std::get_if<F::Midi>(&function.value)) {
        return encodeCase(kMidiSideButtonCase, toJson(midi->mode));
    }
    if (const auto* plain = std::get_if<SideButtonPlain>(&function.value)) {
        return encodeCase(rawValue(*plain));
    }
    if (const auto* bank = std::get_if<F::Bank>(&function.value)) {
        return encodeCase(kBankSideButtonCase, bank->number);
    }
    return encodeCase(kUnknownSideButtonCase, std::get<F::Unknown>(function.value).code);
}

TwisterSideButtonFunction JsonCoding<TwisterSideButtonFunction>::decode(const Json& json,
                                                                        const std::string& path) {
    static const std::vector<std::string_view> names = sideButtonCaseNames();
    const auto decoded = decodeCase(json, names, path);
    if (decoded.name == kMidiSideButtonCase) {
        return F::Midi{fromJson<PushMode>(decoded.payload(), decoded.payloadPath())};
    }
    if (decoded.name == kBankSideButtonCase) {
        return F::Bank{fromJson<int>(decoded.payload(), decoded.payloadPath())};
    }
    if (decoded.name == kUnknownSideButtonCase) {
        return F::Unknown{fromJson<int>(decoded.payload(), decoded.payloadPath())};
    }
    // decodeCase only gives back one of the names it was handed.
    return fromRawValue<SideButtonPlain>(decoded.name).value();
}

}  // namespace veldrin
