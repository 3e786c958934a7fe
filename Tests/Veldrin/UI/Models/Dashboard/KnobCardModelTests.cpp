#include "Veldrin/UI/Models/Dashboard/KnobCardModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Support/EngineFixture.h"
#include "Veldrin/UI/Models/Dashboard/KnobClipboard.h"

namespace veldrin::knob_card_model_tests {
namespace {

using Command = KnobCardModel::Command;
using Entry = KnobCardModel::MenuEntry;

const DrawColor kOrange = DrawColor::sRGB(1.0, 0.584, 0.0);

EncoderMapping mappingOf(std::int64_t id, TargetKind kind = TargetKind::none, bool locked = false,
                         std::string name = {}) {
    EncoderMapping mapping = AppConfig().mapping(id);
    mapping.kind = kind;
    mapping.isLocked = locked;
    mapping.name = std::move(name);
    return mapping;
}

KnobCardModel::Context context(bool selected, bool infoBar = false, std::string name = {}) {
    KnobCardModel::Context c;
    c.isSelected = selected;
    c.isInfoBar = infoBar;
    c.controlName = std::move(name);
    return c;
}

KnobCardModel cardOf(EncoderMapping mapping, KnobCardModel::Context context = {},
                     std::string automatic = "System Volume") {
    KnobCardInputs in;
    in.automaticLabel = std::move(automatic);
    in.displayedLabel = KnobCardModel::displayedLabel(mapping, in.automaticLabel);
    in.mapping = std::move(mapping);
    return KnobCardModel(std::move(in), std::move(context));
}

KnobCardModel cardOf(KnobCardInputs in, KnobCardModel::Context context = {}) {
    in.displayedLabel = KnobCardModel::displayedLabel(in.mapping, in.automaticLabel);
    return KnobCardModel(std::move(in), std::move(context));
}

std::vector<std::string> titles(const std::vector<Entry>& entries) {
    std::vector<std::string> out;
    for (const auto& entry : entries)
        out.push_back(entry.type == Entry::Type::separator ? "—" : entry.title);
    return out;
}

TEST(KnobCardModel, FramesAndEmphasisFollowFormSelectionAndTouch) {
    struct Case {
        const char* name;
        bool face;
        bool infoBar;
        bool screen;
        bool selected;
        bool touched;
        double width;
        double height;
        double radius;
        std::optional<DrawColor> fill;
        std::optional<DrawColor> border;
        double borderWidth;
    };
    const auto primary = DrawColor::primary;
    const std::vector<Case> cases{
        {"plain card", false, false, false, false, false, 112, 94, 9, primary(0.04), primary(0.1),
         1},
        {"card with a screen", false, false, true, false, false, 112, 158, 9, primary(0.04),
         primary(0.1), 1},
        {"selected card", false, false, false, true, false, 112, 94, 9, primary(0.1),
         DrawColor::accent(), 2},
        {"touched and selected card", false, false, false, true, true, 112, 94, 9, primary(0.1),
         kOrange, 2},
        {"touched card", false, false, false, false, true, 112, 94, 9, primary(0.04), kOrange, 2},
        {"info bar", false, true, false, true, false, 0, 32, 9, primary(0.1), DrawColor::accent(),
         2},
        {"quiet face control", true, false, false, false, false, 0, 0, 7, std::nullopt,
         std::nullopt, 2},
        {"selected face control", true, false, false, true, false, 0, 0, 7, std::nullopt,
         DrawColor::accent(), 2},
        {"touched face control", true, false, false, true, true, 0, 0, 7, std::nullopt, kOrange, 2},
    };
    for (const auto& c : cases) {
        KnobCardInputs in;
        in.mapping = mappingOf(0);
        in.isTouched = c.touched;
        if (c.face) in.faceSize = KnobCardInputs::Size{40, 40};
        if (c.screen) in.screen = KnobScreen{};
        const auto frame = cardOf(in, context(c.selected, c.infoBar)).frame();
        EXPECT_EQ(frame.width, c.width) << c.name;
        EXPECT_EQ(frame.height, c.height) << c.name;
        EXPECT_EQ(frame.cornerRadius, c.radius) << c.name;
        EXPECT_EQ(frame.fill, c.fill) << c.name;
        EXPECT_EQ(frame.border, c.border) << c.name;
        if (c.border) {
            EXPECT_EQ(frame.borderWidth, c.borderWidth) << c.name;
        }
    }
    EXPECT_EQ(KnobCardModel::touchAnimation(true), 0.05);
    EXPECT_EQ(KnobCardModel::touchAnimation(false), 0.5);
}

TEST(KnobCardModel, TheLabelRowNamesTheControl) {
    struct Case {
        const char* name;
        EncoderMapping mapping;
        std::string label;
        bool emphasized;
        bool chevron;
        std::optional<std::string> icon;
    };
    EncoderMapping withIcon = mappingOf(2, TargetKind::none);
    withIcon.icon = "star";
    const std::vector<Case> cases{
        {"unused Shift layer", mappingOf(261), "No Shift layer", false, true, std::nullopt},
        {"locked Shift layer", mappingOf(261, TargetKind::none, true, "Mixer"), "No Shift layer",
         true, false, std::nullopt},
        {"named", mappingOf(3, TargetKind::systemVolume, false, "Vocals"), "Vocals", true, false,
         "speaker.wave.2.fill"},
        {"locked, unnamed", mappingOf(3, TargetKind::none, true), "Reserved", false, false,
         std::nullopt},
        {"locked, named", mappingOf(3, TargetKind::none, true, "Mixer"), "Mixer", true, false,
         std::nullopt},
        {"automatic", mappingOf(3, TargetKind::systemVolume), "System Volume", true, false,
         "speaker.wave.2.fill"},
        {"own icon on a free control", withIcon, "System Volume", false, true, "star"},
    };
    for (const auto& c : cases) {
        const auto row = cardOf(c.mapping).labelRow();
        EXPECT_EQ(row.text, c.label) << c.name;
        EXPECT_EQ(row.isEmphasized, c.emphasized) << c.name;
        EXPECT_EQ(row.showsChevron, c.chevron) << c.name;
        EXPECT_EQ(row.icon, c.icon) << c.name;
    }
}

TEST(KnobCardModel, TheLabelIconIsMutedWhileAMuteControlIsOnButNeverAnAppsIcon) {
    const auto card = [](TargetKind kind, std::optional<bool> indicator,
                         std::optional<std::string> icon = std::nullopt) {
        KnobCardInputs in;
        in.mapping = mappingOf(3, kind);
        in.mapping.uaPush = "Mute";
        in.mapping.icon = std::move(icon);
        in.indicator = indicator;
        return cardOf(std::move(in)).labelRow();
    };
    EXPECT_TRUE(card(TargetKind::systemVolume, true).isMuted);
    EXPECT_EQ(card(TargetKind::systemVolume, true).icon, "speaker.wave.2.fill");
    EXPECT_FALSE(card(TargetKind::systemVolume, false).isMuted);
    EXPECT_FALSE(card(TargetKind::systemVolume, std::nullopt).isMuted);
    EXPECT_TRUE(card(TargetKind::uaConsole, true, "music.note").isMuted);
    EXPECT_FALSE(card(TargetKind::systemVolume, true, "app:com.spotify.client").isMuted);
    EXPECT_FALSE(card(TargetKind::spotifyVolume, true).isMuted);
}

TEST(KnobCardModel, TheCornerOffersLocksAndProblems) {
    const std::string clash =
        "Shares a MIDI number with Bank 2 · Knob 5: both drive the same mapping and LEDs";
    struct Case {
        const char* name;
        EncoderMapping mapping;
        bool hovered;
        bool selected;
        bool conflict;
        bool error;
        std::optional<std::string> symbol;
        std::string tooltip;
        Command command;
    };
    const auto none = TargetKind::none;
    const std::vector<Case> cases{
        {"free and hovered: the open lock", mappingOf(3), true, false, false, false, "lock.open",
         "Lock: reserve this knob for another app", Command::lock},
        {"free and selected", mappingOf(3), false, true, false, false, "lock.open",
         "Lock: reserve this knob for another app", Command::lock},
        {"free and quiet", mappingOf(3), false, false, false, false, std::nullopt, "",
         Command::edit},
        {"free Shift layer: no lock offer", mappingOf(259), true, true, false, false, std::nullopt,
         "", Command::edit},
        {"locked and hovered", mappingOf(3, none, true), true, false, false, false, "lock.fill",
         "Locked: reserved for another app. Click to unlock.", Command::unlock},
        {"locked and quiet", mappingOf(3, none, true), false, false, false, false, std::nullopt, "",
         Command::edit},
        {"locked with a clash, quiet", mappingOf(3, none, true), false, false, true, false,
         "lock.fill", clash, Command::unlock},
        {"assigned with a clash", mappingOf(3, TargetKind::obs), false, false, true, false,
         "exclamationmark.triangle.fill", clash + " · click for details", Command::edit},
        {"assigned with an error", mappingOf(3, TargetKind::obs), true, true, false, true,
         "exclamationmark.triangle.fill", "Not connected · click for details", Command::edit},
        {"locked and quiet with an error", mappingOf(3, none, true), false, false, false, true,
         "exclamationmark.triangle.fill", "Not connected · click for details", Command::edit},
    };
    for (const auto& c : cases) {
        KnobCardInputs in;
        in.mapping = c.mapping;
        if (c.conflict) {
            in.conflictWarning =
                KnobCardModel::conflictWarning(c.mapping, {mappingOf(20), mappingOf(40)});
        }
        if (c.error) in.status = TargetStatus::error("Not connected");
        const auto icon = cardOf(in, context(c.selected)).cornerIcon(c.hovered);
        ASSERT_EQ(icon.has_value(), c.symbol.has_value()) << c.name;
        if (!icon) continue;
        EXPECT_EQ(icon->symbol, *c.symbol) << c.name;
        EXPECT_EQ(icon->tooltip, c.tooltip) << c.name;
        EXPECT_EQ(icon->command, c.command) << c.name;
    }

    KnobCardInputs locked;
    locked.mapping = mappingOf(3, none, true);
    locked.conflictWarning = KnobCardModel::conflictWarning(locked.mapping, {mappingOf(20)});
    EXPECT_EQ(cardOf(locked).cornerIcon(false)->color, kOrange);
    locked.conflictWarning.reset();
    EXPECT_EQ(cardOf(locked).cornerIcon(true)->color, DrawColor::secondary());
    KnobCardInputs broken;
    broken.mapping = mappingOf(3, TargetKind::obs);
    broken.status = TargetStatus::error("Not connected");
    EXPECT_EQ(cardOf(broken).cornerIcon(false)->accessibilityLabel, "Problem: Not connected");

    // Only assigned or locked controls clash; a free one shares numbers harmlessly.
    EXPECT_EQ(KnobCardModel::conflictWarning(mappingOf(3), {mappingOf(20)}), std::nullopt);
    EXPECT_EQ(KnobCardModel::conflictWarning(mappingOf(3, TargetKind::obs), {}), std::nullopt);
}

TEST(KnobCardModel, TheInfoBarShowsNameShiftMarkAndValue) {
    struct Case {
        const char* name;
        TargetKind kind;
        bool known;
        std::uint8_t value;
        std::optional<std::string> valueText;
        std::optional<std::string> shown;
    };
    const std::vector<Case> cases{
        {"64 is half", TargetKind::systemVolume, true, 64, std::nullopt, "50%"},
        {"100 rounds up", TargetKind::systemVolume, true, 100, std::nullopt, "79%"},
        {"127 is all", TargetKind::systemVolume, true, 127, std::nullopt, "100%"},
        {"unknown", TargetKind::systemVolume, false, 64, std::nullopt, std::nullopt},
        {"the target's own text", TargetKind::systemVolume, true, 64, "-6 dB", "-6 dB"},
        {"unassigned", TargetKind::none, true, 64, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        KnobCardInputs in;
        in.mapping = mappingOf(3, c.kind);
        in.isValueKnown = c.known;
        in.value = c.value;
        in.valueText = c.valueText;
        EXPECT_EQ(cardOf(in, context(false, true)).infoBar().valueText, c.shown) << c.name;
    }
    KnobCardInputs in;
    in.mapping = mappingOf(3);
    in.number = "4";
    EXPECT_EQ(cardOf(in).infoBar().name, "4");
    EXPECT_EQ(cardOf(in, context(false, true, "Knob A")).infoBar().name, "Knob A");
    EXPECT_FALSE(cardOf(in).infoBar().showsShiftMark);
    in.hasShiftLayer = true;
    EXPECT_TRUE(cardOf(in).infoBar().showsShiftMark);
    in.hasShiftLayer = false;
    in.mapping = mappingOf(259);
    EXPECT_TRUE(cardOf(in).infoBar().showsShiftMark);
}

TEST(KnobCardModel, AccessibilityNamesTheControlAndReadsItsState) {
    EXPECT_EQ(KnobCardModel::accessibilityLabel(261), "Bank 1, knob 6");
    EXPECT_EQ(KnobCardModel::accessibilityLabel(20), "Bank 2, knob 5");
    EXPECT_EQ(KnobCardModel::accessibilityLabel(64), "Bank 1, knob 17");

    struct Case {
        const char* name;
        EncoderMapping mapping;
        std::string automatic;
        bool known;
        std::optional<bool> indicator;
        bool error;
        std::string value;
    };
    EncoderMapping keys = mappingOf(3, TargetKind::keyboard);
    EncoderMapping keysWithStatus = keys;
    keysWithStatus.statusShortcut = "state";
    const std::vector<Case> cases{
        {"locked, named",
         mappingOf(3, TargetKind::none, true, "Mixer"),
         "",
         false,
         {},
         false,
         "Locked, used by Mixer"},
        {"locked", mappingOf(3, TargetKind::none, true), "", false, {}, false, "Locked"},
        {"unassigned", mappingOf(3), "", true, true, false, "Unassigned"},
        {"plain kind, value and switch", mappingOf(3, TargetKind::systemVolume), "System Volume",
         true, false, false, "System Volume, 50 percent, off"},
        {"own label and error", mappingOf(3, TargetKind::obs, false, "Cam"), "OBS · Mic", false,
         true, true, "OBS Studio, OBS · Mic, on, Not connected"},
        {"keyboard without status reads no value",
         keys,
         "Keyboard",
         true,
         {},
         false,
         "Keyboard Shortcut"},
        {"keyboard with status",
         keysWithStatus,
         "Keyboard",
         true,
         {},
         false,
         "Keyboard Shortcut, 50 percent"},
    };
    for (const auto& c : cases) {
        KnobCardInputs in;
        in.mapping = c.mapping;
        in.automaticLabel = c.automatic;
        in.isValueKnown = c.known;
        in.value = 64;
        in.indicator = c.indicator;
        if (c.error) in.status = TargetStatus::error("Not connected");
        EXPECT_EQ(cardOf(in).accessibilityValue(), c.value) << c.name;
    }
}

TEST(KnobCardModel, ContextMenusFollowTheControlsState) {
    KnobClipboard empty;
    struct Case {
        const char* name;
        EncoderMapping mapping;
        std::vector<std::string> last;
        bool copyEnabled;
    };
    const std::vector<Case> cases{
        {"locked", mappingOf(3, TargetKind::none, true), {"Unlock Knob"}, false},
        {"assigned",
         mappingOf(3, TargetKind::obs),
         {"Unassign Knob", "Unassign and Lock Knob"},
         true},
        {"free", mappingOf(3), {"Lock Knob (Used by Another App)"}, true},
        {"Shift layer", mappingOf(259, TargetKind::obs), {"Remove Shift Layer"}, true},
        {"free Shift layer", mappingOf(259), {"Remove Shift Layer"}, true},
    };
    for (const auto& c : cases) {
        const auto entries = cardOf(c.mapping).contextMenu(empty);
        std::vector<std::string> expected{
            "Edit Knob Settings…", "Label Icon", "Label Color", "—", "Copy Knob Settings",
            "Paste Knob Settings", "—"};
        expected.insert(expected.end(), c.last.begin(), c.last.end());
        EXPECT_EQ(titles(entries), expected) << c.name;
        EXPECT_EQ(entries[4].isEnabled, c.copyEnabled) << c.name;
        EXPECT_FALSE(entries[5].isEnabled) << c.name;  // nothing copied
    }

    KnobClipboard clipboard;
    clipboard.copied = mappingOf(20, TargetKind::obs);
    struct Paste {
        const char* name;
        EncoderMapping mapping;
        bool enabled;
    };
    const std::vector<Paste> pastes{
        {"another knob", mappingOf(3), true},
        {"its own id", mappingOf(20, TargetKind::obs), false},
        {"its Shift layer", mappingOf(276), true},
        {"a locked knob", mappingOf(3, TargetKind::none, true), false},
    };
    for (const auto& p : pastes) {
        const auto entries = cardOf(p.mapping).contextMenu(clipboard);
        EXPECT_EQ(entries[5].title, "Paste Settings from Bank 2 · Knob 5") << p.name;
        EXPECT_EQ(entries[5].isEnabled, p.enabled) << p.name;
    }
    const auto assigned = cardOf(mappingOf(3, TargetKind::obs)).contextMenu(clipboard);
    EXPECT_TRUE(assigned[7].isDestructive);
    EXPECT_EQ(assigned[8].command, Command::lock);
}

TEST(KnobCardModel, AccessibilityActionsDoOnlyWhatApplies) {
    KnobClipboard clipboard;
    struct Case {
        const char* name;
        EncoderMapping mapping;
        bool copied;
        std::string lockName;
        std::optional<Command> lock;
        std::optional<Command> paste;
    };
    const std::vector<Case> cases{
        {"assigned: Lock does nothing", mappingOf(3, TargetKind::obs), true, "Lock", std::nullopt,
         Command::paste},
        {"free: Lock locks", mappingOf(3), false, "Lock", Command::lock, std::nullopt},
        {"locked: Unlock, no paste", mappingOf(3, TargetKind::none, true), true, "Unlock",
         Command::unlock, std::nullopt},
        {"free Shift layer: no lock", mappingOf(259), false, "Lock", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        clipboard.copied = c.copied ? std::optional(mappingOf(20, TargetKind::obs)) : std::nullopt;
        const auto actions = cardOf(c.mapping).accessibilityActions(clipboard);
        ASSERT_EQ(actions.size(), 4u) << c.name;
        EXPECT_EQ(actions[0].name, "Edit settings") << c.name;
        EXPECT_EQ(actions[1].name, c.lockName) << c.name;
        EXPECT_EQ(actions[1].command, c.lock) << c.name;
        EXPECT_EQ(actions[2].command, Command::copy) << c.name;  // also when locked
        EXPECT_EQ(actions[3].command, c.paste) << c.name;
    }
}

// Commands on an engine: each edit is one configuration change, undone in one step.
struct Commands {
    test::EngineFixture f;
    ControlEngine* engine = nullptr;
    KnobClipboard clipboard;
    int edits = 0;

    explicit Commands(const std::vector<EncoderMapping>& mappings) {
        AppConfig config;
        for (const auto& mapping : mappings) config.setMapping(mapping);
        engine = &f.make(config);
    }
    void perform(Command command, std::int64_t id) {
        KnobCardModel::perform(command, *engine, id, clipboard, [this] { ++edits; });
    }
    EncoderMapping at(std::int64_t id) const { return engine->config().mapping(id); }
};

TEST(KnobCardModel, CommandsEditTheMappingInOneUndoableStep) {
    EncoderMapping source = mappingOf(20, TargetKind::obs, false, "Cam");
    source.obsInput = "Mic";
    source.icon = "star";
    EncoderMapping target = mappingOf(3, TargetKind::systemVolume, false, "Vocals");
    target.encoderCC = 33;
    Commands x({source, target});

    x.perform(Command::copy, 20);
    x.perform(Command::paste, 3);
    EncoderMapping pasted = x.at(3);
    EXPECT_EQ(pasted.kind, TargetKind::obs);
    EXPECT_EQ(pasted.obsInput, "Mic");
    EXPECT_EQ(pasted.icon, "star");
    EXPECT_EQ(pasted.name, "Vocals");
    EXPECT_EQ(pasted.encoderCC, 33);
    EXPECT_EQ(pasted.id, 3);
    x.engine->undo();
    EXPECT_EQ(x.at(3).kind, TargetKind::systemVolume);
    EXPECT_TRUE(x.clipboard.copied.get().has_value());  // pasting keeps the clipboard

    x.perform(Command::lock, 3);  // "Unassign and Lock Knob"
    EXPECT_TRUE(x.at(3).isLocked);
    EXPECT_EQ(x.at(3).kind, TargetKind::none);
    x.engine->undo();
    EXPECT_EQ(x.at(3).kind, TargetKind::systemVolume);
    EXPECT_FALSE(x.at(3).isLocked);

    x.perform(Command::lock, 3);
    x.perform(Command::paste, 3);  // a locked knob takes nothing
    EXPECT_EQ(x.at(3).kind, TargetKind::none);
    x.perform(Command::unlock, 3);
    EXPECT_FALSE(x.at(3).isLocked);
    EXPECT_EQ(x.at(3).kind, TargetKind::none);

    x.perform(Command::copy, 3);
    x.perform(Command::lock, 259);  // a Shift-layer mapping is never locked
    EXPECT_FALSE(x.at(259).isLocked);

    EncoderMapping shift = mappingOf(276, TargetKind::spotifyVolume);
    Commands y({shift});
    y.perform(Command::removeShiftLayer, 276);
    EXPECT_EQ(y.at(276).kind, TargetKind::none);
    y.perform(Command::edit, 276);
    EXPECT_EQ(y.edits, 1);

    KnobCardModel::setIcon(*y.engine, 5, "bolt");
    y.f.scheduler.advance(5);  // past the run of changes that undo takes together
    KnobCardModel::setOffColor(*y.engine, 5, 40);
    EXPECT_EQ(y.at(5).icon, "bolt");
    EXPECT_EQ(y.at(5).offColor, 40);
    y.engine->undo();
    EXPECT_EQ(y.at(5).icon, "bolt");
    EXPECT_EQ(y.at(5).offColor, std::nullopt);
}

TEST(KnobCardModel, AConfigurationIsCompleteByItsKindsRules) {
    struct Case {
        const char* name;
        TargetKind kind;
        std::function<void(EncoderMapping&)> set;
        bool configured;
    };
    const auto nothing = [](EncoderMapping&) {};
    const std::vector<Case> cases{
        {"Hue without a light", TargetKind::hueLight, nothing, false},
        {"Hue with a light", TargetKind::hueLight, [](auto& m) { m.parameter = "3"; }, true},
        {"UA without a channel", TargetKind::uaConsole, nothing, false},
        {"keyboard without keys", TargetKind::keyboard, nothing, false},
        {"keyboard with a push key", TargetKind::keyboard, [](auto& m) { m.keyPush = KeyAction{}; },
         true},
        {"shortcut with a turn", TargetKind::shortcut, [](auto& m) { m.turnShortcut = "t"; }, true},
        {"command without anything", TargetKind::command, nothing, false},
        {"custom wheel without items", TargetKind::wheel, nothing, false},
        {"wheel of outputs", TargetKind::wheel,
         [](auto& m) { m.wheelSource = WheelSource::audioOutputs; }, true},
        {"OBS scene wheel", TargetKind::obs, [](auto& m) { m.obsTurn = OBSTurn::sceneWheel; },
         true},
        {"OBS volume without input", TargetKind::obs, [](auto& m) { m.obsTurn = OBSTurn::volume; },
         false},
        {"OBS volume with input", TargetKind::obs,
         [](auto& m) {
             m.obsTurn = OBSTurn::volume;
             m.obsPush = OBSPush::mute;
             m.obsInput = "Mic";
         },
         true},
        {"OBS neither turn nor press", TargetKind::obs,
         [](auto& m) {
             m.obsTurn = OBSTurn::none;
             m.obsPush = OBSPush::none;
         },
         true},
        {"MIDI needs nothing", TargetKind::midi, nothing, true},
    };
    for (const auto& c : cases) {
        EncoderMapping mapping = mappingOf(3, c.kind);
        c.set(mapping);
        EXPECT_EQ(KnobCardModel::isConfigured(mapping), c.configured) << c.name;
    }
}

TEST(TargetChangeWatcher, OpensNewUnconfiguredTargetsAndReloadsShortcuts) {
    struct Case {
        const char* name;
        EncoderMapping from;
        EncoderMapping to;
        int reloads;
        int opens;
    };
    EncoderMapping hueSet = mappingOf(3, TargetKind::hueLight);
    hueSet.parameter = "3";
    EncoderMapping shortcutSet = mappingOf(3, TargetKind::shortcut);
    shortcutSet.parameter = "Morning";
    EncoderMapping otherShortcut = shortcutSet;
    otherShortcut.parameter = "Evening";
    const std::vector<Case> cases{
        {"free to Hue without a light", mappingOf(3), mappingOf(3, TargetKind::hueLight), 0, 1},
        {"free to Hue with a light", mappingOf(3), hueSet, 0, 0},
        {"free to system volume", mappingOf(3), mappingOf(3, TargetKind::systemVolume), 0, 0},
        {"free to Shift", mappingOf(3), mappingOf(3, TargetKind::shift), 0, 0},
        {"assigned to Hue", mappingOf(3, TargetKind::obs), mappingOf(3, TargetKind::hueLight), 0,
         0},
        {"free to a new shortcut", mappingOf(3), mappingOf(3, TargetKind::shortcut), 1, 1},
        {"assigned to a configured shortcut", mappingOf(3, TargetKind::obs), shortcutSet, 1, 0},
        {"one shortcut to another", shortcutSet, otherShortcut, 0, 0},
        {"another control", mappingOf(3), mappingOf(4, TargetKind::shortcut), 0, 0},
    };
    for (const auto& c : cases) {
        int reloads = 0;
        int opens = 0;
        std::vector<int> flagged;
        const TargetChangeWatcher::Reactions reactions{[&] { ++reloads; }, [&] { ++opens; },
                                                       [&](int id) { flagged.push_back(id); }};
        TargetChangeWatcher watcher;
        watcher.update(c.from, reactions);  // the card comes on screen: no change
        EXPECT_EQ(reloads + opens, 0) << c.name;
        watcher.update(c.to, reactions);
        watcher.update(c.to, reactions);  // drawn again without a change
        EXPECT_EQ(reloads, c.reloads) << c.name;
        EXPECT_EQ(opens, c.opens) << c.name;
        EXPECT_EQ(flagged,
                  c.opens ? std::vector<int>{static_cast<int>(c.to.id)} : std::vector<int>{})
            << c.name;
    }
}

}  // namespace
}  // namespace veldrin::knob_card_model_tests
