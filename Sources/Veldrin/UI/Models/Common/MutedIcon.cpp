#include "Veldrin/UI/Models/Common/MutedIcon.h"

#include <vector>

#include "Veldrin/UI/Models/Common/IconAvailability.h"

namespace veldrin {

std::optional<std::string> MutedIcon::slashedName(const std::string& symbol) {
    if (const auto cached = slashedNames_.find(symbol); cached != slashedNames_.end()) {
        return cached->second;
    }
    constexpr std::string_view fill = ".fill";
    const std::string base =
        symbol.ends_with(fill) ? symbol.substr(0, symbol.size() - fill.size()) : symbol;
    std::vector<std::string> candidates;
    if (symbol.starts_with("speaker")) candidates.push_back("speaker.slash.fill");
    candidates.push_back(base + ".slash.fill");
    candidates.push_back(base + ".slash");
    candidates.push_back(symbol + ".slash");

    std::optional<std::string> answer;
    for (const std::string& candidate : candidates) {
        if (availability_.hasSymbol(candidate)) {
            answer = candidate;
            break;
        }
    }
    slashedNames_.emplace(symbol, answer);
    return answer;
}

bool MutedIcon::isMuted(const EncoderMapping& mapping, std::optional<bool> indicator) {
    if (!indicator.value_or(false)) return false;
    if (mapping.kind == TargetKind::systemVolume) return true;
    if (mapping.kind != TargetKind::uaConsole) return false;
    std::string_view push = mapping.uaPush;
    while (push.ends_with('/')) push.remove_suffix(1);
    const auto slash = push.find_last_of('/');
    const std::string_view last = slash == std::string_view::npos ? push : push.substr(slash + 1);
    return last == "Mute" || last == "Bypass";
}

}  // namespace veldrin
