#include "VeldrinCore/Drivers/Twister/TwisterEncoderType.h"

#include <string_view>
#include <vector>

namespace veldrin {
namespace {

using Plain = TwisterEncoderType::Plain;

constexpr std::string_view kUnknownCase = "unknown";

std::vector<std::string_view> caseNames() {
    std::vector<std::string_view> names;
    for (const auto& entry : EnumTable<Plain>::entries) names.push_back(entry.raw);
    names.push_back(kUnknownCase);
    return names;
}

TwisterEncoderType::Value valueForCode(int code) {
    if (auto plain = caseForTwisterCode<Plain>(code)) return *plain;
    return TwisterEncoderType::Unknown{code};
}

}  // namespace

TwisterEncoderType::TwisterEncoderType(int code) : value(valueForCode(code)) {}

bool TwisterEncoderType::isAbsoluteCC() const {
    const auto* plain = std::get_if<Plain>(&value);
    return plain && enumEntry(*plain).isAbsoluteCC;
}

std::string TwisterEncoderType::label() const {
    if (const auto* plain = std::get_if<Plain>(&value)) return std::string(veldrin::label(*plain));
    return "Unknown (" + std::to_string(std::get<Unknown>(value).code) + ")";
}

Json JsonCoding<TwisterEncoderType>::encode(const TwisterEncoderType& type) {
    if (const auto* plain = std::get_if<Plain>(&type.value)) return encodeCase(rawValue(*plain));
    return encodeCase(kUnknownCase, std::get<TwisterEncoderType::Unknown>(type.value).code);
}

TwisterEncoderType JsonCoding<TwisterEncoderType>::decode(const Json& json,
                                                          const std::string& path) {
    static const std::vector<std::string_view> names = caseNames();
    const auto decoded = decodeCase(json, names, path);
    if (decoded.name == kUnknownCase) {
        return TwisterEncoderType::Unknown{fromJson<int>(decoded.payload(), decoded.payloadPath())};
    }
    // decodeCase only gives back one of the names it was handed.
    return fromRawValue<Plain>(decoded.name).value();
}

}  // namespace veldrin
