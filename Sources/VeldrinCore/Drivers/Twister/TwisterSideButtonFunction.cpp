#include "VeldrinCore/Drivers/Twister/TwisterSideButtonFunction.h"

#include <string_view>
#include <vector>

namespace veldrin {
namespace {

using F = TwisterSideButtonFunction;
using Plain = F::Plain;

constexpr std::string_view kMidiCase = "midi";
constexpr std::string_view kBankCase = "bank";
constexpr std::string_view kUnknownCase = "unknown";

std::vector<std::string_view> caseNames() {
    std::vector<std::string_view> names{kMidiCase, kBankCase, kUnknownCase};
    for (const auto& entry : EnumTable<Plain>::entries) names.push_back(entry.raw);
    return names;
}

F::Value valueForCode(int code) {
    if (auto mode = pushModeForTwisterCode(code)) return F::Midi{*mode};
    if (auto plain = caseForTwisterCode<Plain>(code)) return *plain;
    if (code >= kTwisterFirstBankCode && code < kTwisterFirstBankCode + kTwisterBankCodeCount) {
        return F::Bank{code - kTwisterFirstBankCode + 1};
    }
    return F::Unknown{code};
}

}  // namespace

TwisterSideButtonFunction::TwisterSideButtonFunction(int code) : value(valueForCode(code)) {}

std::string TwisterSideButtonFunction::label() const {
    if (const auto* midi = std::get_if<Midi>(&value))
        return std::string(veldrin::label(midi->mode));
    if (const auto* plain = std::get_if<Plain>(&value)) return std::string(veldrin::label(*plain));
    if (const auto* bank = std::get_if<Bank>(&value)) return "Bank " + std::to_string(bank->number);
    return "Unknown (" + std::to_string(std::get<Unknown>(value).code) + ")";
}

Json JsonCoding<TwisterSideButtonFunction>::encode(const TwisterSideButtonFunction& function) {
    if (const auto* midi = std::get_if<F::Midi>(&function.value)) {
        return encodeCase(kMidiCase, toJson(midi->mode));
    }
    if (const auto* plain = std::get_if<Plain>(&function.value)) {
        return encodeCase(rawValue(*plain));
    }
    if (const auto* bank = std::get_if<F::Bank>(&function.value)) {
        return encodeCase(kBankCase, bank->number);
    }
    return encodeCase(kUnknownCase, std::get<F::Unknown>(function.value).code);
}

TwisterSideButtonFunction JsonCoding<TwisterSideButtonFunction>::decode(const Json& json,
                                                                        const std::string& path) {
    static const std::vector<std::string_view> names = caseNames();
    const auto decoded = decodeCase(json, names, path);
    if (decoded.name == kMidiCase) {
        return F::Midi{fromJson<PushMode>(decoded.payload(), decoded.payloadPath())};
    }
    if (decoded.name == kBankCase) {
        return F::Bank{fromJson<int>(decoded.payload(), decoded.payloadPath())};
    }
    if (decoded.name == kUnknownCase) {
        return F::Unknown{fromJson<int>(decoded.payload(), decoded.payloadPath())};
    }
    // decodeCase only gives back one of the names it was handed.
    return fromRawValue<Plain>(decoded.name).value();
}

}  // namespace veldrin
