#include "Veldrin/UI/Models/Shell/KindLabels.h"

#include <gtest/gtest.h>

namespace veldrin::kind_labels_tests {
namespace {

TEST(KindLabels, EveryKindHasItsFallbackName) {
    const std::pair<TargetKind, const char*> rows[] = {
        {TargetKind::none, "Unassigned"},
        {TargetKind::systemVolume, "System Volume"},
        {TargetKind::spotifyVolume, "Spotify"},
        {TargetKind::appleMusicVolume, "Music player"},
        {TargetKind::uaConsole, "UA Console"},
        {TargetKind::keyboard, "Keyboard"},
        {TargetKind::shortcut, "Shortcut"},
        {TargetKind::hueLight, "Hue"},
        {TargetKind::command, "Command"},
        {TargetKind::wheel, "Wheel"},
        {TargetKind::obs, "OBS"},
        {TargetKind::midi, "MIDI"},
        {TargetKind::daw, "DAW"},
        {TargetKind::live, "Live"},
        {TargetKind::radioRA2, "RadioRA 2"},
        {TargetKind::app, "Veldrin"},
        {TargetKind::shift, "Shift"},
        {TargetKind::appLink, "App"},
    };
    for (const auto& [kind, label] : rows) {
        EXPECT_EQ(fallbackKindLabel(kind), label) << label;
    }
}

}  // namespace
}  // namespace veldrin::kind_labels_tests
