#include "Veldrin/UI/Models/Displays/CheatSheetContent.h"

#include <gtest/gtest.h>

#include "Support/EngineFixture.h"

namespace veldrin::test::cheat_sheet_content_tests {
namespace {

using Row = CheatSheetContent::Row;

// Bank 1 has nothing; bank 2 only a Shift-layer control; bank 0 a named control, a labelled
// one, a locked one with a Shift mapping it hides, and a bare lock.
AppConfig sheetConfig() {
    AppConfig config;
    auto main = [&](int bank, int control) -> EncoderMapping& {
        return config.mappings[static_cast<std::size_t>(AppConfig::slot(bank, control))];
    };
    auto shift = [&](int bank, int control) -> EncoderMapping& {
        return config.shiftMappings[static_cast<std::size_t>(AppConfig::slot(bank, control))];
    };
    main(0, 0).kind = TargetKind::systemVolume;
    main(0, 0).name = "Speakers";
    shift(0, 0).kind = TargetKind::spotifyVolume;
    main(0, 2).kind = TargetKind::obs;
    main(0, 3).lock();
    main(0, 3).name = "Ableton";
    shift(0, 3).kind = TargetKind::obs;
    main(0, 4).lock();
    shift(2, 15).kind = TargetKind::obs;
    config.bankNames = {"Mix", "", "Stream", ""};
    return config;
}

TEST(CheatSheetContent, APagePerBankInUseWithBothLayers) {
    EngineFixture f;
    f.make(sheetConfig());
    f.engine->setControlLabel([](const EncoderMapping& mapping) {
        return mapping.kind == TargetKind::obs ? std::string("OBS Mic") : std::string("Spotify");
    });
    const CheatSheetContent content = CheatSheetContent::of(*f.engine);
    EXPECT_EQ(content.controllerName, f.engine->layout().deviceName);
    ASSERT_EQ(content.pages.size(), 2u);
    EXPECT_EQ(content.pages[0].bankName, "Mix");
    const auto name = [&](int bank, int control) {
        return f.engine->layout().controlName(static_cast<int>(AppConfig::slot(bank, control)));
    };
    EXPECT_EQ(content.pages[0].rows, (std::vector<Row>{{name(0, 0), "Speakers", "Spotify"},
                                                       {name(0, 2), "OBS Mic", ""},
                                                       {name(0, 3), "Ableton", ""},
                                                       {name(0, 4), "Reserved", ""}}));
    EXPECT_EQ(content.pages[1].bankName, "Stream");
    EXPECT_EQ(content.pages[1].rows, (std::vector<Row>{{name(2, 15), "", "OBS Mic"}}));
}

TEST(CheatSheetContent, TheFileIsNamedAfterTheControllerWithoutSlashes) {
    EXPECT_EQ(CheatSheetContent::fileName("Midi Fighter Twister"),
              "Veldrin – Midi Fighter Twister.pdf");
    EXPECT_EQ(CheatSheetContent::fileName("A/B/../C"), "Veldrin – A-B-..-C.pdf");
}

}  // namespace
}  // namespace veldrin::test::cheat_sheet_content_tests
