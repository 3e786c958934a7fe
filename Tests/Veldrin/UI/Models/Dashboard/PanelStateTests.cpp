#include "Veldrin/UI/Models/Dashboard/PanelState.h"

#include <gtest/gtest.h>

#include <vector>

#include "Support/InMemoryStore.h"
#include "Veldrin/UI/Models/Dashboard/KnobClipboard.h"
#include "Veldrin/UI/Models/Dashboard/KnobSelection.h"

namespace veldrin::panel_state_tests {
namespace {

using test::InMemoryStore;

TEST(PanelState, AFreshInstallStartsThePanelUnpinnedAndAWindowPinnedBothOnTop) {
    InMemoryStore defaults;
    PanelState panel(defaults, std::nullopt);
    PanelState window(defaults, std::string("Twister"));
    KnobSelection selection(defaults, std::nullopt);

    EXPECT_FALSE(*panel.isPinned());
    EXPECT_FALSE(*panel.showInspector);
    EXPECT_TRUE(*panel.keepsOnTop());
    EXPECT_FALSE(panel.isDeviceWindow());
    EXPECT_FALSE(panel.onTopKey());
    EXPECT_EQ(panel.inspectorKey(), "dashboard.showInspector");
    EXPECT_EQ(*selection.bank(), 0);
    EXPECT_EQ(*selection.knob(), 0);
    EXPECT_FALSE(*selection.editsShift());

    EXPECT_TRUE(*window.isPinned());
    EXPECT_TRUE(*window.keepsOnTop());
    EXPECT_TRUE(window.isDeviceWindow());
    EXPECT_EQ(window.onTopKey(), "window.Twister.keepsOnTop");
    EXPECT_EQ(window.inspectorKey(), "window.Twister.showInspector");
    EXPECT_EQ(defaults.writeCount, 0);
}

TEST(PanelState, AStoredKeepOnTopCountsOnlyWhenItIsAFlag) {
    InMemoryStore defaults;
    defaults.setBool("window.Twister.keepsOnTop", false);
    defaults.setString("window.LPD8.keepsOnTop", "no");
    EXPECT_FALSE(*PanelState(defaults, std::string("Twister")).keepsOnTop());
    EXPECT_TRUE(*PanelState(defaults, std::string("LPD8")).keepsOnTop());

    PanelState window(defaults, std::string("LPD8"));
    window.setKeepsOnTop(false);
    EXPECT_EQ(defaults.boolValue("window.LPD8.keepsOnTop"), false);
}

TEST(PanelState, PinningIsRememberedForThePanelOnly) {
    InMemoryStore defaults;
    PanelState(defaults, std::nullopt).setPinned(true);
    EXPECT_TRUE(*PanelState(defaults, std::nullopt).isPinned());

    InMemoryStore windowDefaults;
    PanelState window(windowDefaults, std::string("Twister"));
    window.setPinned(false);
    window.setPinned(true);
    EXPECT_TRUE(windowDefaults.keys().empty());
}

TEST(PanelState, SetInspectorStoresAndAnnouncesOnlyAChange) {
    InMemoryStore defaults;
    PanelState panel(defaults, std::nullopt);
    int announced = 0;
    auto connection = panel.showInspector.changed.connect([&](bool) { ++announced; });

    panel.setInspector(false);
    EXPECT_EQ(announced, 0);
    EXPECT_EQ(defaults.writeCount, 0);

    panel.setInspector(true);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(defaults.boolValue("dashboard.showInspector"), true);

    panel.showInspector = false;  // this run only
    EXPECT_EQ(defaults.boolValue("dashboard.showInspector"), true);
    EXPECT_TRUE(*PanelState(defaults, std::nullopt).showInspector);
}

TEST(PanelState, OpenAutoMapPicksTheLastSheetElseHueOnlyWithoutUAChannels) {
    const struct {
        const char* name;
        std::optional<std::string> last;
        std::size_t uaChannels;
        bool huePaired;
        AutoMapKind expected;
    } cases[] = {
        {"nothing stored, no UA, Hue paired", std::nullopt, 0, true, AutoMapKind::hue},
        {"a stored text naming no kind", std::string("bogus"), 0, true, AutoMapKind::hue},
        {"UA channels win over Hue", std::nullopt, 3, true, AutoMapKind::uaConsole},
        {"nothing paired", std::nullopt, 0, false, AutoMapKind::uaConsole},
        {"the last sheet", std::string("obs"), 3, true, AutoMapKind::obs},
    };
    for (const auto& c : cases) {
        InMemoryStore defaults;
        if (c.last) defaults.setString("autoMap.last", *c.last);
        PanelState panel(defaults, std::nullopt, [&] { return c.uaChannels; });
        panel.autoMapBank = 2;

        panel.openAutoMap(c.huePaired);

        EXPECT_EQ(*panel.autoMap(), c.expected) << c.name;
        EXPECT_FALSE(*panel.autoMapBank) << c.name;
        EXPECT_EQ(defaults.stringValue("autoMap.last"), std::string(rawValue(c.expected)))
            << c.name;
    }
}

TEST(PanelState, ClosingOneMapperLeavesAnotherOpenAndReannouncesIt) {
    InMemoryStore defaults;
    PanelState panel(defaults, std::nullopt);
    std::vector<std::optional<AutoMapKind>> announced;
    auto connection = panel.autoMap().changed.connect(
        [&](const std::optional<AutoMapKind>& kind) { announced.push_back(kind); });

    panel.autoMapBank = 1;
    panel.setShowsOBSMapper(true);
    EXPECT_EQ(*panel.autoMapBank, 1);  // only the UA mapper forgets the bank
    panel.setShowsHueMapper(false);
    EXPECT_TRUE(panel.showsOBSMapper());
    panel.setShowsOBSMapper(false);
    panel.setShowsUAMapper(true);

    const std::vector<std::optional<AutoMapKind>> expected{AutoMapKind::obs, AutoMapKind::obs,
                                                           std::nullopt, AutoMapKind::uaConsole};
    EXPECT_EQ(announced, expected);
    EXPECT_FALSE(*panel.autoMapBank);
    EXPECT_EQ(defaults.stringValue("autoMap.last"), "uaConsole");
}

TEST(PanelState, ClearsRestIsSharedByEveryWindow) {
    InMemoryStore defaults;
    PanelState(defaults, std::string("Twister")).setAutoMapClearsRest(true);
    EXPECT_TRUE(*PanelState(defaults, std::nullopt).autoMapClearsRest());
}

TEST(KnobSelection, EveryAssignmentIsStoredUnderTheWindowsKeys) {
    InMemoryStore defaults;
    KnobSelection window(defaults, std::string("Twister"));
    window.setBank(2);
    window.setKnob(5);
    window.setEditsShift(true);
    EXPECT_EQ(defaults.integerValue("window.Twister.bank"), 2);
    EXPECT_EQ(defaults.integerValue("window.Twister.knob"), 5);
    EXPECT_EQ(defaults.boolValue("window.Twister.editsShift"), true);

    KnobSelection panel(defaults, std::nullopt);
    panel.setBank(1);
    panel.setEditsShift(true);
    EXPECT_EQ(defaults.integerValue("dashboard.bank"), 1);
    EXPECT_EQ(defaults.boolValue("inspector.editsShift"), true);

    KnobSelection again(defaults, std::string("Twister"));
    EXPECT_EQ(*again.bank(), 2);
    EXPECT_EQ(*again.knob(), 5);
    EXPECT_TRUE(*again.editsShift());
}

TEST(KnobSelection, AStoredPositionOtherThanAWholeNumberFromZeroReadsAsZero) {
    const struct {
        const char* name;
        StoreValue stored;
        std::int64_t expected;
    } cases[] = {
        {"negative", StoreValue{std::int64_t{-3}}, 0},
        {"fraction", StoreValue{2.5}, 0},
        {"whole double", StoreValue{3.0}, 3},
        {"text", StoreValue{std::string("7")}, 0},
        {"flag", StoreValue{true}, 0},
        {"beyond any grid", StoreValue{1e300}, 0},
        {"whole number", StoreValue{std::int64_t{12}}, 12},
    };
    for (const auto& c : cases) {
        InMemoryStore defaults;
        defaults.set("dashboard.knob", c.stored);
        defaults.set("dashboard.bank", c.stored);
        KnobSelection selection(defaults, std::nullopt);
        EXPECT_EQ(*selection.knob(), c.expected) << c.name;
        EXPECT_EQ(*selection.bank(), c.expected) << c.name;
    }
}

TEST(KnobClipboard, TheSourceNamesTheBankAndKnobOfTheCopiedLayerID) {
    KnobClipboard clipboard;
    EXPECT_FALSE(clipboard.sourceDescription());
    const struct {
        std::int64_t id;
        const char* expected;
    } cases[] = {
        {0, "Bank 1 · Knob 1"},
        {79, "Bank 1 · Knob 32"},
        {256 + 17, "Bank 2 · Knob 2 (Shift)"},
        {511, "Bank 4 · Knob 64 (Shift)"},
    };
    for (const auto& c : cases) {
        EncoderMapping mapping;
        mapping.id = c.id;
        clipboard.copied = mapping;
        EXPECT_EQ(clipboard.sourceDescription(), c.expected) << c.id;
    }
}

}  // namespace
}  // namespace veldrin::panel_state_tests
