#include "Veldrin/UI/Models/Settings/UAConsoleSettingsModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Support/SettingsSectionsFixture.h"
#include "Support/UAConsoleFixture.h"
#include "Veldrin/UI/Models/Settings/UAImportModel.h"
#include "VeldrinCore/Targets/UA/UAMidiControlPresets.h"

namespace veldrin::test::u_a_console_settings_model_tests {
namespace {

using Model = UAConsoleSettingsModel;
using Row = Model::ImportRow;

constexpr const char* kPresetFolder = "/home/user/Documents/UA Midi Control";

// A preset of Twister mappings: each turn (CC on channel 1) or push (CC on channel 2) of a
// number drives a UA Mixer Engine path.
struct PresetMapping {
    int status;
    int number;
    std::string path;
};
std::string presetText(const std::vector<PresetMapping>& mappings) {
    Json members = Json::object();
    for (std::size_t i = 0; i < mappings.size(); ++i) {
        members["m" + std::to_string(i)] = {
            {"midiMessage",
             {{"type", mappings[i].status},
              {"nr", mappings[i].number},
              {"midiDeviceInfo", {{"name", "Midi Fighter Twister"}}}}},
            {"path", mappings[i].path + "/value"}};
    }
    return Json{{"mappings", members}}.dump();
}
PresetMapping turn(int number, const std::string& path) {
    return {0xB0, number, path};
}
PresetMapping push(int number, const std::string& path) {
    return {0xB1, number, path};
}

class UAConsoleSettingsModelTests : public ::testing::Test, protected SettingsSectionsFixture {
  protected:
    UAConsoleSettingsModelTests() : twister(madeEngine()) {}

    ControlEngine& madeEngine() {
        make();
        return engine("Twister");
    }

    void writePreset(const std::string& text, const std::string& name = "default.ua") {
        files.write(std::string(kPresetFolder) + "/" + name, text);
    }
    // Knobs from slot `from` on answer to no number below 127, so those numbers are free.
    void freeNumbersFrom(int from) {
        twister.modifyConfig([&](AppConfig& config) {
            for (int slot = from; slot < AppConfig::slotCount; ++slot) {
                EncoderMapping mapping = config.mapping(slot);
                mapping.encoderCC = 127;
                mapping.pushCC = 127;
                config.setMapping(mapping);
            }
        });
    }
    void nameKnob(int slot, const std::string& name) {
        twister.modifyConfig([&](AppConfig& config) {
            EncoderMapping mapping = config.mapping(slot);
            mapping.name = name;
            config.setMapping(mapping);
        });
    }
    void launchUAMidiControl() { workspace.launch("ua-midi-control", "UA Midi Control"); }

    ControlEngine& twister;
    UAConsoleFixture ua{scheduler,
                        defaults,
                        {uaChannel("/devices/0/inputs/0", "Vocal", UAChannel::Kind::input),
                         uaChannel("/devices/0/inputs/1", "Guitar", UAChannel::Kind::input)}};
    UAMidiControlPresets presets{files, UAMidiControlPresets::defaultLocations(files)};
    UAImportModel imports{presets};
    Model model{{twister, ua.catalog, imports, &workspace}};
};

TEST(UAConsoleConnectionText, NamesTheInterfacesOnceInOrderWithTheChannelCount) {
    std::vector<UAChannel> apollo;
    for (int n = 0; n < 24; ++n) {
        apollo.push_back(uaChannel("/devices/0/inputs/" + std::to_string(n), "In",
                                   UAChannel::Kind::input, "Apollo", n == 3));
    }
    const std::vector<UAChannel> two{
        uaChannel("/devices/1/inputs/0", "A", UAChannel::Kind::input, "Arrow"),
        uaChannel("/devices/0/inputs/0", "B", UAChannel::Kind::input, "Apollo"),
        uaChannel("/devices/1/inputs/1", "C", UAChannel::Kind::input, "Arrow")};
    const std::vector<UAChannel> unnamed{
        uaChannel("/devices/0/inputs/0", "A", UAChannel::Kind::input, "")};
    const std::vector<UAChannel> none;
    struct Case {
        bool connected;
        const std::vector<UAChannel>& channels;
        const char* text;
    };
    const std::vector<Case> cases{{false, apollo, "Not running"},
                                  {true, none, "Connected"},
                                  {true, apollo, "Connected · Apollo · 24 channels"},
                                  {true, two, "Connected · Apollo, Arrow · 3 channels"},
                                  {true, unnamed, "Connected"}};
    for (const Case& c : cases) {
        EXPECT_EQ(Model::connectionText(c.connected, c.channels), c.text);
    }
}

TEST_F(UAConsoleSettingsModelTests, ReloadWorksOnlyWhileConnectedAndIdle) {
    Model::Shown shown = model.shown();
    EXPECT_EQ(shown.connection, (SettingsStatus{StatusDot::off, "Not running"}));
    EXPECT_FALSE(shown.canReload);

    model.appeared();
    EXPECT_TRUE(*ua.catalog.isLoading());
    ua.settle();
    shown = model.shown();
    EXPECT_EQ(shown.connection.dot, StatusDot::green);
    EXPECT_FALSE(shown.isLoading);
    EXPECT_TRUE(shown.canReload);

    model.reloadChannels();
    shown = model.shown();
    EXPECT_TRUE(shown.isLoading);
    EXPECT_FALSE(shown.canReload);
}

TEST_F(UAConsoleSettingsModelTests, TheImportSectionSaysWhyThereIsNothingToImport) {
    model.appeared();
    Model::Shown shown = model.shown();
    EXPECT_EQ(shown.importNote, "No UA Midi Control preset found in Documents › UA Midi Control.");
    EXPECT_FALSE(shown.importButton.has_value());

    writePreset(presetText({}));
    model.appeared();
    EXPECT_EQ(model.shown().importNote, "default.ua has no Midi Fighter Twister mappings.");

    writePreset("{ not json");
    model.appeared();
    shown = model.shown();
    EXPECT_EQ(shown.importError,
              "Couldn't read default.ua: The UA Midi Control preset is not valid JSON.");
    EXPECT_FALSE(shown.importNote || shown.importButton);
    EXPECT_TRUE(shown.rows.empty());

    // The preset UA Midi Control opened last wins over the default one.
    files.write(std::string(kPresetFolder) + "/preferences.json",
                R"({"lastOpenedPreset":"Mix.ua"})");
    writePreset(presetText({turn(3, "/devices/0/inputs/0/Pan")}), "Mix.ua");
    model.appeared();
    shown = model.shown();
    EXPECT_FALSE(shown.importError.has_value());
    EXPECT_EQ(shown.importButton, "Import 1 Knob");
}

TEST_F(UAConsoleSettingsModelTests, RowsNameTheKnobAndWhatItDrives) {
    nameKnob(17, "Drums");
    freeNumbersFrom(40);
    twister.modifyConfig([](AppConfig& config) { config.bankNames[2] = "  Vocals "; });
    writePreset(presetText({
        turn(17, "/devices/0/inputs/0/FaderLevelTapered"), push(17, "/devices/0/inputs/0/Mute"),
        turn(18, "/devices/0/inputs/7/Pan"),   // a channel the catalog doesn't know
        push(20, "/devices/0/inputs/1/Solo"),  // a push alone
        turn(33, "/devices/0/inputs/1/Pan"),   // bank 3, named by the user
        turn(45, "/devices/0/inputs/1/Pan"),   // no knob
    }));
    model.appeared();
    const std::vector<Row> expected{
        {"Bank 2 · Knob 2 · Drums", false, "Vocal · Fader / Mute"},
        {"Bank 2 · Knob 3", false, "/devices/0/inputs/7 · Pan"},
        {"Bank 2 · Knob 5", false, "Guitar · Solo"},
        {"Vocals · Knob 2", false, "Guitar · Pan"},
        {"MIDI 45 (no knob uses it)", true, "Guitar · Pan"},
    };
    EXPECT_EQ(model.shown().rows, expected);
}

TEST_F(UAConsoleSettingsModelTests, KnobsOfTheSecondPageOfSlotsNumberOn) {
    // Slot 64 is bank 1's first knob of the second page of 64: knob 17.
    AppConfig config = twister.config();
    EXPECT_EQ(Model::importRow(config, ua.catalog, {64, "/devices/0/inputs/0", "Pan", ""}).label,
              "Bank 1 · Knob 17");
    EXPECT_EQ(Model::importRow(config, ua.catalog, {81, "/devices/0/inputs/0", "Pan", ""}).label,
              "Bank 2 · Knob 18");
}

TEST_F(UAConsoleSettingsModelTests, SixteenEntriesOfWhichTwoHaveNoKnobImportFourteen) {
    freeNumbersFrom(14);
    std::vector<PresetMapping> mappings;
    for (int number = 0; number < 14; ++number) {
        mappings.push_back(turn(number, "/devices/0/inputs/0/FaderLevelTapered"));
    }
    mappings.push_back(turn(60, "/devices/0/inputs/1/Pan"));
    mappings.push_back(turn(61, "/devices/0/inputs/1/Pan"));
    writePreset(presetText(mappings));
    model.appeared();
    Model::Shown shown = model.shown();
    EXPECT_EQ(shown.importButton, "Import 16 Knobs");
    EXPECT_FALSE(shown.importedText.has_value());
    EXPECT_EQ(shown.rows[14].label, "MIDI 60 (no knob uses it)");
    EXPECT_EQ(shown.rows[15].label, "MIDI 61 (no knob uses it)");

    model.importKnobs();
    shown = model.shown();
    EXPECT_EQ(shown.importedText, "Imported 14 knobs");
    EXPECT_EQ(shown.importButton, "Import 16 Knobs") << "importing again stays possible";
    const EncoderMapping first = twister.config().mapping(0);
    EXPECT_EQ(first.kind, TargetKind::uaConsole);
    EXPECT_EQ(first.parameter, "/devices/0/inputs/0");
    EXPECT_EQ(first.uaTurn, "FaderLevelTapered");
    EXPECT_FALSE(first.isLocked);

    // The count survives leaving the page and looking at the preset again.
    model.appeared();
    EXPECT_EQ(model.shown().importedText, "Imported 14 knobs");
}

TEST_F(UAConsoleSettingsModelTests, OneEntryIsOneKnob) {
    writePreset(presetText({push(5, "/devices/0/inputs/0/Mute")}));
    model.appeared();
    EXPECT_EQ(model.shown().importButton, "Import 1 Knob");
    model.importKnobs();
    EXPECT_EQ(model.shown().importedText, "Imported 1 knob");
}

// A knob turning with 5 and pushing with 9: entry 9 names it too, but the import gives the
// knob to entry 5 only and counts one.
TEST_F(UAConsoleSettingsModelTests, AnEntrySharingATakenKnobIsSkippedAndNotCounted) {
    freeNumbersFrom(0);
    twister.modifyConfig([](AppConfig& config) {
        EncoderMapping mapping = config.mapping(4);
        mapping.encoderCC = 5;
        mapping.pushCC = 9;
        config.setMapping(mapping);
    });
    writePreset(
        presetText({turn(5, "/devices/0/inputs/0/Pan"), turn(9, "/devices/0/inputs/1/Pan")}));
    model.appeared();
    const Model::Shown shown = model.shown();
    ASSERT_EQ(shown.rows.size(), 2u);
    EXPECT_EQ(shown.rows[0].label, "Bank 1 · Knob 5");
    EXPECT_EQ(shown.rows[1].label, "Bank 1 · Knob 5");
    model.importKnobs();
    EXPECT_EQ(model.shown().importedText, "Imported 1 knob");
    EXPECT_EQ(twister.config().mapping(4).parameter, "/devices/0/inputs/0");
}

TEST_F(UAConsoleSettingsModelTests, TheQuitRowComesOnlyAfterAnImportWhileUAMidiControlRuns) {
    writePreset(presetText({turn(3, "/devices/0/inputs/0/Pan")}));
    model.appeared();
    launchUAMidiControl();
    EXPECT_FALSE(model.shown().uaMidiControl.has_value()) << "running, but nothing imported";

    workspace.terminate("ua-midi-control");
    workspace.launch("ua-midi-control-helper", "UA Midi Control Helper");
    model.importKnobs();
    EXPECT_FALSE(model.shown().uaMidiControl.has_value()) << "only the app of that exact name";

    launchUAMidiControl();
    const auto found = model.shown().uaMidiControl;
    ASSERT_TRUE(found.has_value());
    model.quit(*found);
    EXPECT_EQ(workspace.actions, std::vector<std::string>{"quit ua-midi-control"});

    // Also shown beside a preset that can't be read any more.
    writePreset("{ not json");
    model.appeared();
    EXPECT_TRUE(model.shown().importError && model.shown().uaMidiControl);
}

}  // namespace
}  // namespace veldrin::test::u_a_console_settings_model_tests
