#include "VeldrinCore/Drivers/KompleteKontrol/DAWWatcher.h"

#include <array>

#include "VeldrinCore/Platform/Workspace.h"

namespace veldrin {

namespace {

// Linux builds, by the names their packages give them: Bitwig Studio's older packages install
// "bitwig-studio.desktop" (its current ones and its Flatpak use the bundle id itself); REAPER's
// installer writes "cockos-reaper.desktop", its program is "reaper" and its Flatpak is
// "fm.reaper.Reaper".
constexpr std::array<std::string_view, 1> kBitwigLinux{"bitwig-studio"};
constexpr std::array<std::string_view, 3> kReaperLinux{"cockos-reaper", "reaper",
                                                       "fm.reaper.Reaper"};

constexpr std::array<DAWWatcher::KnownDAW, 12> kKnownDAWs{{
    {"com.apple.logic", {}},
    {"com.apple.garageband", {}},
    {"com.apple.mainstage", {}},
    {"com.ableton.live", {}},
    {"com.bitwig.BitwigStudio", kBitwigLinux},
    {"com.cockos.reaper", kReaperLinux},
    {"com.presonus.studioone", {}},
    {"com.steinberg.cubase", {}},
    {"com.steinberg.nuendo", {}},
    {"com.image-line.flstudio", {}},
    {"com.motu.DigitalPerformer", {}},
    {"com.avid.ProTools", {}},
}};

constexpr std::string_view kDesktopSuffix = ".desktop";
constexpr std::string_view kUnnamedDAW = "a DAW";

bool matches(const DAWWatcher::KnownDAW& daw, std::string_view identifier) {
    if (identifier.starts_with(daw.bundlePrefix)) return true;
    std::string_view bare = identifier;
    if (bare.ends_with(kDesktopSuffix)) bare.remove_suffix(kDesktopSuffix.size());
    for (const auto name : daw.linuxNames) {
        if (bare == name) return true;
    }
    return false;
}

}  // namespace

std::span<const DAWWatcher::KnownDAW> DAWWatcher::knownDAWs() {
    return kKnownDAWs;
}

DAWWatcher::DAWWatcher(Workspace& workspace)
    : workspace_(workspace),
      launched_(workspace.applicationLaunched.connect([this](const std::string&) { refresh(); })),
      quit_(workspace.applicationQuit.connect([this](const std::string&) { refresh(); })) {
    runningDAW_ = find(workspace_);
}

void DAWWatcher::refresh() {
    auto found = find(workspace_);
    if (found == runningDAW_) return;
    runningDAW_ = std::move(found);
    if (onChange) onChange();
}

bool DAWWatcher::isDAW(std::string_view identifier) {
    if (identifier.empty()) return false;
    for (const auto& daw : kKnownDAWs) {
        if (matches(daw, identifier)) return true;
    }
    return false;
}

std::optional<std::string> DAWWatcher::find(const Workspace& workspace) {
    for (const auto& app : workspace.runningApplications()) {
        if (!isDAW(app.identifier)) continue;
        return app.name.empty() ? std::string(kUnnamedDAW) : app.name;
    }
    return std::nullopt;
}

}  // namespace veldrin
