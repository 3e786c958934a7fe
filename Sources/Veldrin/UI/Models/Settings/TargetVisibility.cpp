#include "Veldrin/UI/Models/Settings/TargetVisibility.h"

#include <algorithm>
#include <string_view>

#include "VeldrinCore/Platform/KeyValueStore.h"

namespace veldrin::TargetVisibility {

const std::set<TargetKind>& hiddenByDefault() {
    static const std::set<TargetKind> none;
    return none;
}

std::set<TargetKind> hidden(const std::optional<std::string>& stored) {
    if (!stored) return hiddenByDefault();
    std::set<TargetKind> kinds;
    std::string_view rest = *stored;
    while (true) {
        const auto comma = rest.find(',');
        const std::string_view piece = rest.substr(0, comma);
        if (auto kind = fromRawValue<TargetKind>(piece)) kinds.insert(*kind);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return kinds;
}

std::string store(const std::set<TargetKind>& kinds) {
    // Raw values are ASCII, so byte order is code-point order ("appLink" < "appleMusicVolume").
    std::vector<std::string_view> raws;
    for (TargetKind kind : kinds) raws.push_back(rawValue(kind));
    std::sort(raws.begin(), raws.end());
    std::string text;
    for (std::string_view raw : raws) {
        if (!text.empty()) text += ',';
        text += raw;
    }
    return text;
}

std::vector<TargetKind> menuKinds(const KeyValueStore& defaults,
                                  const std::optional<std::string>& hiddenValue, TargetKind current,
                                  bool isPad, bool canPress, bool isShiftLayer) {
    const std::set<TargetKind> hiddenKinds = hidden(hiddenValue);
    const bool showsInDevelopment = defaults.boolValue(kShowInDevelopmentKey).value_or(false);
    std::vector<TargetKind> kinds;
    for (TargetKind kind : allCases<TargetKind>()) {
        const bool kept = [&] {
            if (kind == current || kind == TargetKind::none) return true;
            if (kind == TargetKind::shift) return canPress && !isShiftLayer;
            if (hiddenKinds.contains(kind)) return false;
            if (isPad && kind == TargetKind::wheel) return false;
            if (isInDevelopment(kind) && !showsInDevelopment) return false;
            return true;
        }();
        if (kept) kinds.push_back(kind);
    }
    return kinds;
}

}  // namespace veldrin::TargetVisibility
