#include "Support/FakeLoginService.h"
#include "Veldrin/UI/Models/Dashboard/MoreMenu.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Support/DeviceManagerFixture.h"
#include "Veldrin/UI/Models/Common/MenuEntryText.h"
#include "Veldrin/UI/Models/Dashboard/FaceZoom.h"
#include "Veldrin/UI/Models/Dashboard/PanelState.h"
#include "Veldrin/UI/Models/Shell/LoginItem.h"
#include "Veldrin/UI/Models/Shell/Updater.h"

namespace veldrin::more_menu_tests {
namespace {

using test::choose;
using test::DeviceManagerFixture;
using test::entryTitled;
using test::menuText;

// A login service that registers and unregisters as asked.
using SimpleLoginService = test::FakeLoginService;

// The Twister's dashboard with every object the More menu acts on, and a record of what the
// menu asked of the app.
struct MoreMenuFixture : DeviceManagerFixture {
    SimpleLoginService loginService;
    LoginItem loginItem{loginService};
    FaceZoom faceZoom{defaults};
    Updater updater{defaults};
    std::optional<PanelState> panel;
    std::vector<std::string> calls;  // callbacks run, in order, with their arguments

    explicit MoreMenuFixture(std::optional<std::string> windowName = std::nullopt) {
        make();
        panel.emplace(defaults, windowName);
    }

    ControlEngine& twister() { return engine("Twister"); }

    MoreMenu::Objects objects() {
        return {twister(), *manager, *panel, loginItem, faceZoom, &updater};
    }

    DashboardMenuCallbacks callbacks() {
        DashboardMenuCallbacks c;
        const auto record = [this](std::string name) {
            return [this, name] { calls.push_back(name); };
        };
        c.openSettings = record("settings");
        c.rescanMIDI = record("rescan");
        c.saveDiagnosticReport = record("report");
        c.showAbout = record("about");
        c.checkForUpdates = record("updates");
        c.quit = record("quit");
        c.showNote = [this](const std::string& text) { calls.push_back("note " + text); };
        c.revealFile = [this](const std::string& path) { calls.push_back("reveal " + path); };
        c.makeCheatSheet = [this](ControlEngine& engine) -> std::optional<std::string> {
            if (!sheetMade) return std::nullopt;
            return "/run/" + engine.layout().shortName + ".pdf";
        };
        c.openFile = [this](const std::string& path) { calls.push_back("open " + path); };
        c.showAlert = [this](const std::string& title, const std::optional<std::string>& detail) {
            calls.push_back("alert " + title + (detail ? " / " + *detail : ""));
        };
        return c;
    }

    bool sheetMade = true;

    MoreMenu menu(std::int64_t bank = 0) { return MoreMenu(objects(), bank, callbacks()); }
    MoreMenu menu(MoreMenu::Shown shown) {
        return MoreMenu(objects(), 0, std::move(shown), callbacks());
    }
};

// A snapshot with every conditional entry present.
MoreMenu::Shown everythingShown() {
    MoreMenu::Shown shown;
    shown.undoTitle = "Undo";
    shown.redoTitle = "Redo";
    shown.bankName = "Bank 1";
    shown.hasFace = true;
    shown.shortName = "Twister";
    shown.isDeviceWindow = true;
    shown.keepsOnTop = true;
    shown.hasEndlessKnobs = true;
    shown.canCheckForUpdates = true;
    return shown;
}

TEST(MoreMenu, TheFullMenuInOrder) {
    MoreMenuFixture fixture;
    const auto entries = fixture.menu(everythingShown()).entries();
    EXPECT_EQ(entries.size(), 24u);
    EXPECT_EQ(menuText(entries), (std::vector<std::string>{
                                     "(Undo)",
                                     "(Redo)",
                                     "---",
                                     "Settings…",
                                     "Auto Map Controls…",
                                     "Cheat Sheet…",
                                     "Clear “Bank 1”",
                                     "---",
                                     "Resync LEDs",
                                     "[ ] LED Test",
                                     "> Size",
                                     "  Bigger",
                                     "  Smaller",
                                     "  Actual Size",
                                     "[x] Keep on Top",
                                     "Rescan MIDI Devices",
                                     "Save Diagnostic Report",
                                     "---",
                                     "> Knob Speed",
                                     "  [ ] Slow",
                                     "  [x] Normal",
                                     "  [ ] Fast",
                                     "  [ ] Fastest",
                                     "> Wheel Speed",
                                     "  [ ] Slow",
                                     "  [x] Normal",
                                     "  [ ] Fast",
                                     "  [ ] Fastest",
                                     "[ ] Record MIDI Log",
                                     "---",
                                     "[ ] Launch at Login",
                                     "About Veldrin",
                                     "Check for Updates…",
                                     "---",
                                     "Quit Veldrin",
                                 }));
}

TEST(MoreMenu, HelpTexts) {
    MoreMenuFixture fixture;
    const auto entries = fixture.menu(everythingShown()).entries();
    const std::vector<std::pair<std::string, std::string>> helps = {
        {"Auto Map Controls…",
         "Fill this bank's controls in one go: UA Console channels, OBS scenes, Hue lights, "
         "Ableton Live, knobs for a DAW's MIDI learn"},
        {"Cheat Sheet…",
         "A printable overview of every bank in use: what each control does, with its Shift "
         "layer"},
        {"Clear “Bank 1”",
         "Unassign every control in this bank, both layers (locked ones stay). Undo brings them "
         "back."},
        {"Resync LEDs",
         "Re-read UA Console's values and repaint every assigned knob's ring and switch LED "
         "(nothing is sent to Console)"},
        {"Size", "How big the device is drawn here (Ctrl++, Ctrl+− and Ctrl+0 work too)"},
        {"Keep on Top",
         "Keep this window above other apps' windows. Off, it's an ordinary window: bring it "
         "back with the tray icon."},
        {"Save Diagnostic Report",
         "A text file on the Desktop for whoever's helping: what Veldrin sees of this computer, "
         "its MIDI devices and controllers (no private names)"},
        {"Knob Speed", "How far Twister's knobs move per turn"},
        {"Wheel Speed",
         "How much turning moves a wheel (or the App Switcher) from one item to the next"},
        {"Record MIDI Log",
         "Records every MIDI message to and from your controllers in a text file on the Desktop "
         "(turn it off to see the file), e.g. to help support a new controller"},
        {"Settings…", ""},
        {"LED Test", ""},
        {"Rescan MIDI Devices", ""},
        {"Launch at Login", ""},
        {"Quit Veldrin", ""},
    };
    for (const auto& [title, help] : helps) {
        EXPECT_EQ(entryTitled(entries, title).toolTip, help) << title;
    }
}

TEST(MoreMenu, ConditionalEntries) {
    struct Case {
        const char* name;
        void (*change)(MoreMenu::Shown&);
        std::string entry;
        bool present;
        bool enabled;
    };
    const std::vector<Case> cases = {
        {"no face: no Size", [](MoreMenu::Shown& s) { s.hasFace = false; }, "Size", false, true},
        {"the menu-bar panel: no Keep on Top", [](MoreMenu::Shown& s) { s.isDeviceWindow = false; },
         "Keep on Top", false, true},
        {"no endless knobs: no Knob Speed", [](MoreMenu::Shown& s) { s.hasEndlessKnobs = false; },
         "Knob Speed", false, true},
        {"no endless knobs: Wheel Speed stays",
         [](MoreMenu::Shown& s) { s.hasEndlessKnobs = false; }, "Wheel Speed", true, true},
        {"no updater: no update check",
         [](MoreMenu::Shown& s) { s.canCheckForUpdates = std::nullopt; }, "Check for Updates…",
         false, true},
        {"an updater that cannot check now: greyed",
         [](MoreMenu::Shown& s) { s.canCheckForUpdates = false; }, "Check for Updates…", true,
         false},
        {"something to undo", [](MoreMenu::Shown& s) { s.canUndo = true; }, "Undo", true, true},
    };
    MoreMenuFixture fixture;
    for (const auto& c : cases) {
        MoreMenu::Shown shown = everythingShown();
        c.change(shown);
        const auto entries = fixture.menu(shown).entries();
        const MenuEntry* entry = test::findEntry(entries, c.entry);
        EXPECT_EQ(entry != nullptr, c.present) << c.name;
        if (entry) {
            EXPECT_EQ(entry->isEnabled, c.enabled) << c.name;
        }
    }
}

TEST(MoreMenu, TheSnapshotReadsTheLiveObjectsForTheClampedBank) {
    struct Case {
        const char* name;
        std::int64_t selected;
        std::vector<std::string> bankNames;
        std::int64_t bank;
        std::string clearTitle;
    };
    const std::vector<Case> cases = {
        {"selection 5 on four banks acts on the last", 5, {}, 3, "Clear “Bank 4”"},
        {"a negative selection acts on the first", -1, {}, 0, "Clear “Bank 1”"},
        {"a bank named only with spaces is unnamed", 1, {"", "   "}, 1, "Clear “Bank 2”"},
        {"a named bank, trimmed, with its ampersand doubled",
         2,
         {"", "", " Keys & Pads "},
         2,
         "Clear “Keys && Pads”"},
    };
    for (const auto& c : cases) {
        MoreMenuFixture fixture;
        fixture.twister().modifyConfig([&](AppConfig& config) { config.bankNames = c.bankNames; });
        const MoreMenu menu = fixture.menu(c.selected);
        EXPECT_EQ(menu.bank(), c.bank) << c.name;
        EXPECT_TRUE(test::findEntry(menu.entries(), c.clearTitle)) << c.name;
    }

    MoreMenuFixture fixture;
    const MoreMenu::Shown fresh = fixture.menu().shown();
    EXPECT_EQ(fresh.undoTitle, "Undo");
    EXPECT_FALSE(fresh.canUndo);
    EXPECT_EQ(fresh.shortName, "Twister");
    EXPECT_FALSE(fresh.isDeviceWindow);
    EXPECT_FALSE(fresh.hasFace);
    EXPECT_EQ(fresh.canCheckForUpdates, std::nullopt) << "this system runs no updater";

    fixture.assign("Twister", 0, TargetKind::systemVolume);
    EXPECT_EQ(menuText(fixture.menu().entries())[0], "Undo Change to Knob 1");
    choose(fixture.menu().entries(), "Undo Change to Knob 1");
    EXPECT_EQ(fixture.twister().config().mapping(0).kind, TargetKind::none);
    EXPECT_EQ(menuText(fixture.menu().entries())[0], "(Undo)");
    EXPECT_EQ(menuText(fixture.menu().entries())[1], "Redo Change to Knob 1");
    choose(fixture.menu().entries(), "Redo Change to Knob 1");
    EXPECT_EQ(fixture.twister().config().mapping(0).kind, TargetKind::systemVolume);
}

TEST(MoreMenu, SpeedsTickOnlyAnExactChoiceAndStoreExactlyItsValue) {
    MoreMenuFixture fixture;
    MoreMenu::Shown shown = everythingShown();
    shown.knobSpeed = 1.6;
    shown.wheelSpeed = 1.2;
    const auto entries = fixture.menu(shown).entries();
    EXPECT_EQ(menuText(entryTitled(entries, "Knob Speed").submenu),
              (std::vector<std::string>{"[ ] Slow", "[ ] Normal", "[x] Fast", "[ ] Fastest"}));
    EXPECT_EQ(menuText(entryTitled(entries, "Wheel Speed").submenu),
              (std::vector<std::string>{"[ ] Slow", "[ ] Normal", "[ ] Fast", "[ ] Fastest"}));

    struct Case {
        const char* picker;
        const char* choice;
        double knob;
        double wheel;
    };
    for (const Case& c :
         {Case{"Wheel Speed", "Fastest", 1.0, 2.5}, Case{"Knob Speed", "Slow", 0.5, 1.0},
          Case{"Knob Speed", "Fast", 1.6, 1.0}}) {
        MoreMenuFixture f;
        choose(entryTitled(f.menu(shown).entries(), c.picker).submenu, c.choice);
        EXPECT_EQ(f.twister().config().knobSensitivity, c.knob) << c.picker << " " << c.choice;
        EXPECT_EQ(f.twister().config().wheelSensitivity, c.wheel) << c.picker << " " << c.choice;
        f.twister().undo();
        EXPECT_EQ(f.twister().config().knobSensitivity, 1.0) << "one undoable change";
        EXPECT_EQ(f.twister().config().wheelSensitivity, 1.0) << "one undoable change";
    }
}

TEST(MoreMenu, SizeStepsTheFaceZoomAndReturnsExactlyToActualSize) {
    MoreMenuFixture fixture;
    const auto size = [&] {
        return entryTitled(fixture.menu(everythingShown()).entries(), "Size").submenu;
    };
    std::vector<double> zooms;
    for (const char* step : {"Bigger", "Bigger", "Smaller", "Smaller"}) {
        choose(size(), step);
        zooms.push_back(fixture.faceZoom.zoom("Twister"));
    }
    EXPECT_EQ(zooms, (std::vector<double>{1.15, 1.3224999999999998, 1.15, 1.0}));
    EXPECT_FALSE(fixture.faceZoom.zooms->contains("Twister")) << "back at 1.0 the entry goes";

    choose(size(), "Bigger");
    choose(size(), "Bigger");
    choose(size(), "Actual Size");
    EXPECT_EQ(fixture.faceZoom.zoom("Twister"), 1.0);
}

TEST(MoreMenu, TheMIDILogStartsQuietlyAndRevealsItsFileWhenStopped) {
    MoreMenuFixture fixture;
    choose(fixture.menu().entries(), "Record MIDI Log");
    EXPECT_TRUE(*fixture.manager->isLoggingMIDI());
    EXPECT_TRUE(fixture.calls.empty()) << "starting shows nothing but the mark";
    EXPECT_TRUE(entryTitled(fixture.menu().entries(), "Record MIDI Log").isChecked);

    choose(fixture.menu().entries(), "Record MIDI Log");
    EXPECT_FALSE(*fixture.manager->isLoggingMIDI());
    ASSERT_EQ(fixture.calls.size(), 1u);
    EXPECT_EQ(fixture.calls[0].rfind("reveal " + fixture.files.desktopFolder() + "/", 0), 0u)
        << fixture.calls[0];
}

TEST(MoreMenu, AMIDILogThatCannotStartSaysSo) {
    MoreMenuFixture fixture;
    fixture.files.failCreating = true;
    choose(fixture.menu().entries(), "Record MIDI Log");
    EXPECT_FALSE(*fixture.manager->isLoggingMIDI());
    EXPECT_EQ(fixture.calls, (std::vector<std::string>{
                                 "alert Couldn't start the MIDI log / Veldrin couldn't make a "
                                 "new file for it on the Desktop."}));
    EXPECT_FALSE(entryTitled(fixture.menu().entries(), "Record MIDI Log").isChecked);
}

TEST(MoreMenu, ClearingTheShownBankResetsBothLayersButLockedControlsInOneUndoableStep) {
    MoreMenuFixture fixture;
    // Bank 4 (index 3) holds slots 48…63; its Shift layer is 304…319.
    fixture.assign("Twister", 48, TargetKind::systemVolume);
    fixture.assign("Twister", 304, TargetKind::spotifyVolume);
    fixture.assign("Twister", 49, TargetKind::none, true);
    fixture.assign("Twister", 0, TargetKind::systemVolume);
    const AppConfig before = fixture.twister().config();
    fixture.scheduler.advance(10);  // edits close together make one undo step

    choose(fixture.menu(5).entries(), "Clear “Bank 4”");
    const AppConfig& after = fixture.twister().config();
    EXPECT_EQ(after.mapping(48).kind, TargetKind::none);
    EXPECT_EQ(after.mapping(304).kind, TargetKind::none);
    EXPECT_TRUE(after.mapping(49).isLocked);
    EXPECT_EQ(after.mapping(0).kind, TargetKind::systemVolume) << "another bank stays";

    fixture.twister().undo();
    EXPECT_EQ(fixture.twister().config(), before);
}

TEST(MoreMenu, TogglesSetTheOppositeOfWhatTheyShowOnce) {
    MoreMenuFixture fixture(std::string("Twister"));
    EXPECT_TRUE(*fixture.panel->keepsOnTop());
    const auto entries = fixture.menu().entries();
    choose(entries, "Keep on Top");
    choose(entries, "LED Test");
    choose(entries, "Launch at Login");
    EXPECT_FALSE(*fixture.panel->keepsOnTop());
    EXPECT_TRUE(fixture.twister().isLEDTestEnabled());
    EXPECT_TRUE(*fixture.loginItem.isEnabled());

    const auto next = fixture.menu().entries();
    EXPECT_TRUE(entryTitled(next, "LED Test").isChecked);
    EXPECT_FALSE(entryTitled(next, "Keep on Top").isChecked);
    choose(next, "LED Test");
    EXPECT_FALSE(fixture.twister().isLEDTestEnabled());
}

TEST(MoreMenu, AppEntriesGoThroughTheCallbacks) {
    MoreMenuFixture fixture;
    const auto entries = fixture.menu(everythingShown()).entries();
    for (const char* title :
         {"Settings…", "Rescan MIDI Devices", "Save Diagnostic Report", "About Veldrin",
          "Check for Updates…", "Quit Veldrin", "Cheat Sheet…"}) {
        choose(entries, title);
    }
    EXPECT_EQ(fixture.calls,
              (std::vector<std::string>{"settings", "rescan", "report", "about", "updates", "quit",
                                        "open /run/Twister.pdf"}));

    // A sheet that cannot be made opens nothing.
    fixture.calls.clear();
    fixture.sheetMade = false;
    choose(fixture.menu(everythingShown()).entries(), "Cheat Sheet…");
    EXPECT_TRUE(fixture.calls.empty());

    choose(entries, "Auto Map Controls…");
    EXPECT_EQ(fixture.panel->autoMap().get(), AutoMapKind::uaConsole);

    // With no callbacks installed the entries do nothing.
    const auto bare = MoreMenu(fixture.objects(), 0, everythingShown(), {}).entries();
    for (const char* title : {"Settings…", "Cheat Sheet…", "Quit Veldrin"}) choose(bare, title);
}

TEST(MoreMenu, EqualityLooksAtTheBankAndTheSnapshotOnly) {
    MoreMenuFixture fixture;
    EXPECT_EQ(fixture.menu(), MoreMenu(fixture.objects(), 0, {}));
    EXPECT_NE(fixture.menu(0), fixture.menu(1));

    const MoreMenu before = fixture.menu();
    fixture.twister().setLEDTestEnabled(true);
    EXPECT_NE(before, fixture.menu());
}

}  // namespace
}  // namespace veldrin::more_menu_tests
