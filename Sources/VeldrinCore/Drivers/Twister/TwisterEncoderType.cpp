#include "VeldrinCore/Drivers/Twister/TwisterEncoderType.h"

#include <string_view>
#include <vector>

namespace veldrin {
namespace {

using EncoderPlain = TwisterEncoderType::Plain;

constexpr std::string_view kUnknownEncoderCase = "unknown";

std::vector<std::string_view> encoderTypeCaseNames() {
    std::vector<std::string_view> names;
    for (const auto& entry : EnumTable<EncoderPlain>::entries) names.push_back(entry.raw);
    names.push_back(kUnknownEncoderCase);
    return names;
}

TwisterEncoderType::Value encoderTypeForCode(int code) {
    if (auto plain = caseForTwisterCode<EncoderPlain>(code)) return *plain;
    return TwisterEncoderType::Unknown{code};
}

}  // namespace

TwisterEncoderType::TwisterEncoderType(int code) : value(encoderTypeForCode(code)) {}

bool TwisterEncoderType::isAbsoluteCC() const {
    const auto* plain = std::get_if<Plain>(&value);
    return plain && enumEntry(*plain).isAbsoluteCC;
}

std::string TwisterEncoderType::label() const {
    if (const auto* plain = std::get_if<Plain>(&value)) return std::string(veldrin::label(*plain));
    return "Unknown (" + std::to_string(std::get<Unknown>(value).code) + ")";
}

Json JsonCoding<TwisterEncoderType>::encode(const TwisterEncoderType& type) {
    if (const auto* plain = std::get_if<EncoderPlain>(&type.value))
        return encodeCase(rawValue(*plain));
    return encodeCase(kUnknownEncoderCase, std::get<TwisterEncoderType::Unknown>(type.value).code);
}

TwisterEncoderType JsonCoding<TwisterEncoderType>::decode(const Json& json,
                                                          const std::string& path) {
    static const std::vector<std::string_view> names = encoderTypeCaseNames();
    const auto decoded = decodeCase(json, names, path);
    if (decoded.name == kUnknownEncoderCase) {
        return TwisterEncoderType::Unknown{fromJson<int>(decoded.payload(), decoded.payloadPath())};
    }
    // decodeCase only gives back one of the names it was handed.
    return fromRawValue<EncoderPlain>(decoded.name).value();
}

}  // namespace veldrin
