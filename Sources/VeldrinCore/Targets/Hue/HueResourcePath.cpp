#include "VeldrinCore/Targets/Hue/HueResourcePath.h"

#include <algorithm>

#include "VeldrinCore/Foundation/Text.h"

namespace veldrin {
namespace {

constexpr std::string_view kGroupPrefix = "group:";

bool isNumber(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::optional<HueResourcePath> HueResourcePath::parse(std::string_view parameter) {
    const std::string trimmed = text::trimmingWhitespace(parameter);
    const std::string_view id = trimmed;
    if (id.starts_with(kGroupPrefix)) {
        const std::string_view number = id.substr(kGroupPrefix.size());
        if (!isNumber(number)) return std::nullopt;
        return HueResourcePath{"groups/" + std::string(number), true};
    }
    if (!isNumber(id)) return std::nullopt;
    return HueResourcePath{"lights/" + std::string(id), false};
}

}  // namespace veldrin
