#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Support/EnumTableExpectations.h"
#include "VeldrinCore/Foundation/Json.h"
#include "VeldrinCore/Model/TargetKind.h"

namespace veldrin::test::target_kind_tests {
namespace {

TEST(TargetKind, CasesLabelsAndFlags) {
    struct Row {
        TargetKind value;
        std::string_view raw;
        std::string_view label;
        bool isExperimental;
        bool isInDevelopment;
        std::optional<std::string_view> parameterPrompt;
    };
    using K = TargetKind;
    // value, raw, label, isExperimental, isInDevelopment, parameterPrompt
    const std::vector<Row> rows{
        {K::none, "none", "— Unassigned —", false, false, std::nullopt},
        {K::systemVolume, "systemVolume", "System Volume", false, false, std::nullopt},
        {K::spotifyVolume, "spotifyVolume", "Spotify Volume", false, false, std::nullopt},
        {K::appleMusicVolume, "appleMusicVolume", "Music Player Volume", false, false,
         std::nullopt},
        {K::uaConsole, "uaConsole", "UA Console", false, false, std::nullopt},
        {K::keyboard, "keyboard", "Keyboard Shortcut", true, false, std::nullopt},
        {K::shortcut, "shortcut", "Shortcut", false, false, "Shortcut name"},
        {K::hueLight, "hueLight", "Philips Hue Light", false, false, "Hue light ID"},
        {K::command, "command", "Run Command", false, false, std::nullopt},
        {K::wheel, "wheel", "Wheel", false, false, std::nullopt},
        {K::obs, "obs", "OBS Studio", false, false, std::nullopt},
        {K::midi, "midi", "MIDI Out", true, false, std::nullopt},
        {K::daw, "daw", "DAW Track", false, false, std::nullopt},
        {K::live, "live", "Ableton Live", true, false, std::nullopt},
        {K::radioRA2, "radioRA2", "Lutron RadioRA 2", true, true, std::nullopt},
        {K::app, "app", "Veldrin", false, false, std::nullopt},
        {K::shift, "shift", "Shift", false, false, std::nullopt},
        {K::appLink, "appLink", "Other Apps", true, false, std::nullopt},
    };
    expectCasesMatch(rows);
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.raw));
        EXPECT_EQ(isExperimental(row.value), row.isExperimental);
        EXPECT_EQ(isInDevelopment(row.value), row.isInDevelopment);
        EXPECT_EQ(parameterPrompt(row.value), row.parameterPrompt);
    }
}

TEST(TargetKind, OnlyTheExactRawValueNamesACase) {
    for (std::string_view text : {"HueLight", " obs", "obs ", "OBS", "", "ra2", "hue Light"}) {
        SCOPED_TRACE("\"" + std::string(text) + "\"");
        EXPECT_EQ(fromRawValue<TargetKind>(text), std::nullopt);
    }
    EXPECT_EQ(fromRawValue<TargetKind>("hueLight"), TargetKind::hueLight);
}

TEST(TargetKind, DecodingUnknownTextFailsAsCorruptedDataAtItsPath) {
    try {
        fromJson<TargetKind>(Json("ra2"), "mappings.3.kind");
        FAIL() << "\"ra2\" decoded";
    } catch (const DecodingError& error) {
        EXPECT_EQ(error.kind(), DecodingError::Kind::dataCorrupted);
        EXPECT_EQ(error.path(), "mappings.3.kind");
        EXPECT_NE(error.description().find("ra2"), std::string::npos);
    }
    EXPECT_EQ(tryFromJson<TargetKind>(Json("Obs")), std::nullopt);
    EXPECT_EQ(tryFromJson<TargetKind>(Json(10)), std::nullopt);  // never read as an index
    EXPECT_EQ(fromJson<TargetKind>(Json("radioRA2")), TargetKind::radioRA2);
}

}  // namespace
}  // namespace veldrin::test::target_kind_tests
