#include "Veldrin/UI/Models/Settings/ControlPage.h"

#include <algorithm>

#include "Veldrin/UI/Models/Common/MusicPlayerName.h"
#include "Veldrin/UI/Models/Common/TargetKindDisplay.h"

namespace veldrin::ControlPages {

std::string title(ControlPage page) {
    if (page == ControlPage::mediaApps) {
        if (const auto name = MusicPlayerName::desktopName())
            return "Spotify & " + std::string(*name);
    }
    return std::string(label(page));
}

std::string blurb(ControlPage page) {
    if (page == ControlPage::mediaApps) {
        if (const auto name = MusicPlayerName::desktopName()) {
            return "Spotify's and " + std::string(*name) +
                   "'s own volume; pressing plays or pauses. Both players are driven over MPRIS, "
                   "with nothing to allow first.";
        }
    }
    return std::string(enumEntry(page).blurb);
}

std::vector<TargetKind> kinds(ControlPage page) {
    const auto& entry = enumEntry(page);
    std::vector<TargetKind> result{entry.firstKind};
    if (entry.secondKind) result.push_back(*entry.secondKind);
    return result;
}

bool isInDevelopment(ControlPage page) {
    const auto all = kinds(page);
    return std::all_of(all.begin(), all.end(),
                       [](TargetKind kind) { return veldrin::isInDevelopment(kind); });
}

bool isExperimental(ControlPage page) {
    const auto all = kinds(page);
    return std::any_of(all.begin(), all.end(),
                       [](TargetKind kind) { return veldrin::isExperimental(kind); });
}

std::string_view icon(ControlPage page) {
    // The media apps' first kind is Spotify's, but the page always shows Spotify, whatever
    // the table of kinds says.
    if (page == ControlPage::mediaApps) return "app:com.spotify.client";
    return TargetKindDisplay::defaultSymbol(enumEntry(page).firstKind).value_or("dial.medium");
}

std::optional<std::string_view> tag(ControlPage page) {
    if (isInDevelopment(page)) return kInDevelopmentTag;
    if (isExperimental(page)) return kExperimentalTag;
    return std::nullopt;
}

std::vector<ControlPage> shown(bool inDevelopment) {
    std::vector<ControlPage> pages;
    for (ControlPage page : allCases<ControlPage>()) {
        if (inDevelopment || !isInDevelopment(page)) pages.push_back(page);
    }
    return pages;
}

}  // namespace veldrin::ControlPages
