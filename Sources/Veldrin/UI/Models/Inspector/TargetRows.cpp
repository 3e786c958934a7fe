#include "Veldrin/UI/Models/Inspector/TargetRows.h"

#include <algorithm>
#include <cmath>

#include "Veldrin/UI/Models/Common/TargetKindDisplay.h"
#include "Veldrin/UI/Models/Inspector/KnobInspector.h"
#include "Veldrin/UI/Models/Inspector/MappingEdit.h"
#include "VeldrinCore/Engine/ControlEngine.h"

namespace veldrin {
namespace {

constexpr const char* kSensitivityHelp =
    "One key press per this many knob steps. Record keys here before assigning them in the "
    "other app; keys it already owns never reach the recorder. Needs an X11 session with XTEST.";
constexpr const char* kOnTurnShortcutHelp =
    "Gets JSON input with the new value (0–100), previous and delta";
constexpr const char* kLevelShortcutHelp =
    "A shortcut returning {value 0–100, on}, e.g. SoundSource's Get Source with its Volume and "
    "Mute. The ring and switch LED then show it.";
constexpr const char* kCommandPressHelp =
    "Runs in your login shell (PATH and ssh keys as in a terminal). Gets VELDRIN_EVENT, "
    "VELDRIN_VALUE (0–100), VELDRIN_ON, VELDRIN_BANK and VELDRIN_KNOB. Printing a number sets "
    "the ring; on/off sets the switch LED.";
constexpr const char* kCommandTurnHelp =
    "Runs as you turn (one at a time, with the latest value): VELDRIN_VALUE is the new level "
    "(0–100), VELDRIN_PREVIOUS and VELDRIN_DELTA too.";
constexpr const char* kCommandLevelHelp =
    "Prints the level for the ring (a number 0–100) and/or on/off for the switch LED, or JSON "
    "like {\"value\": 45, \"on\": true}.";
constexpr const char* kCommandOnOffHelp =
    "Prints on or off (or JSON like {\"on\": true}), for whether the pad shows as on.";
constexpr const char* kShiftHelp =
    "Knobs with a Shift layer use it while Shift is on (the Shift layer button at the top of "
    "a knob's inspector sets one up). This control lights while Shift is on.";
constexpr const char* kUATurnHelp =
    "What turning the knob adjusts; the ring follows it, including changes made in UAD Console";
constexpr const char* kUAPushHelp =
    "What pressing toggles; the switch LED lights while it's on (muted, soloed, send off…)";
constexpr const char* kHueOnOffOnly =
    "On and off only: turning up switches it on, down to zero off; pressing switches it.";
constexpr const char* kChoosesOnPauseHelp =
    "On: a wheel opened by turning runs the highlighted item a moment after the knob rests (a "
    "ring round the middle fills up first); turning back to “No choice” cancels, and pressing "
    "on an app offers Show, Hide and Quit. Off: press the knob to choose, or hold it on an app "
    "for those. Holding the knob to open the wheel and letting go works either way.";

constexpr double kRefreshSeconds[] = {2, 5, 10, 30, 60};

std::string hueHelp(HueControl control) {
    switch (control) {
        case HueControl::brightness:
            return "Turning all the way down turns the light off";
        case HueControl::color:
            return "Color bulbs only; keeps their saturation (raised to full only if the lights "
                   "are white)";
        case HueControl::saturation:
            return "Color bulbs only";
        case HueControl::temperature:
            return "White-ambiance and color bulbs; knob up is cooler";
    }
    return {};
}

std::string wheelHelp(WheelSource source) {
    switch (source) {
        case WheelSource::custom:
        case WheelSource::audioOutputs:
            return "Turn (or hold the knob and turn) to open the wheel and turn to an item. "
                   "Press, let go, or (with “Choose when you stop turning”) just stop turning "
                   "to run it. “No choice” at the top cancels, and it closes on its own after a "
                   "few seconds.";
        case WheelSource::runningApps:
            return "Turn (or hold the knob and turn) to open a wheel of the apps that are open, "
                   "starting on the one in front, and turn to another. Stop turning (or press, "
                   "or let go) to bring it to the front; staying on the app in front just "
                   "closes the wheel. Press on an app for Show, Hide and Quit; Quit always "
                   "waits for a press.";
        case WheelSource::appSwitcher:
            return "Turn (or hold the knob) to open the Alt-Tab app switcher and turn to pick "
                   "an app. Press, let go, or (with “Choose when you stop turning”) just stop "
                   "turning to switch to it. A quick press switches to the last app.";
        case WheelSource::obsScenes:
            return "Turn (or hold the knob and turn) to open a wheel of OBS's scenes (the one "
                   "on air marked), and turn to one. Stop turning (or press, or let go) to put "
                   "it on air.";
        case WheelSource::setups:
            return "Turn (or hold the knob and turn) to open a wheel of this controller's "
                   "setups (the one in use marked), and turn to one. Stop turning (or press, or "
                   "let go) to switch to it.";
        case WheelSource::scenes:
            return "Turn (or hold the knob and turn) to open a wheel of this controller's "
                   "scenes, and turn to one. Stop turning (or press, or let go) to recall it.";
    }
    return {};
}

template <typename E>
double place(E value) {
    const auto cases = allCases<E>();
    return static_cast<double>(std::find(cases.begin(), cases.end(), value) - cases.begin());
}

template <typename E>
std::optional<E> atPlace(double value) {
    const auto cases = allCases<E>();
    if (!(value >= 0) || value >= static_cast<double>(cases.size())) return std::nullopt;
    return cases[static_cast<std::size_t>(value)];
}

TargetRow row(TargetRow::Control control, TargetField field, std::string label,
              std::string help = {}) {
    TargetRow r;
    r.control = control;
    r.field = field;
    r.label = std::move(label);
    r.help = std::move(help);
    return r;
}

std::optional<KeyAction>* keyField(EncoderMapping& m, TargetField field) {
    switch (field) {
        case TargetField::keyTurnRight:
            return &m.keyTurnRight;
        case TargetField::keyTurnLeft:
            return &m.keyTurnLeft;
        case TargetField::keyPush:
            return &m.keyPush;
        default:
            return nullptr;
    }
}

std::string* textField(EncoderMapping& m, TargetField field) {
    switch (field) {
        case TargetField::parameter:
            return &m.parameter;
        case TargetField::turnShortcut:
            return &m.turnShortcut;
        case TargetField::statusShortcut:
            return &m.statusShortcut;
        case TargetField::uaTurn:
            return &m.uaTurn;
        case TargetField::uaPush:
            return &m.uaPush;
        default:
            return nullptr;
    }
}

}  // namespace

TargetRows::TargetRows(const KnobInspector& inspector, const InspectorSources& sources)
    : inspector_(inspector),
      sources_(sources),
      mapping_(inspector.mapping()),
      canTurn_(inspector.engine().layout().canTurn(static_cast<int>(inspector.slot()))),
      canPress_(inspector.engine().layout().canPress(static_cast<int>(inspector.slot()))),
      attention_(inspector.needsAttention()) {}

std::vector<TargetRow> TargetRows::rows() const {
    std::vector<TargetRow> rows;
    switch (mapping_.kind) {
        case TargetKind::none:
        case TargetKind::systemVolume:
        case TargetKind::spotifyVolume:
        case TargetKind::appleMusicVolume:
            break;
        case TargetKind::uaConsole:
            uaRows(rows);
            break;
        case TargetKind::keyboard:
            keyRows(rows);
            levelRows(rows);
            break;
        case TargetKind::shortcut:
            shortcutRows(rows);
            levelRows(rows);
            break;
        case TargetKind::hueLight:
            hueRows(rows);
            break;
        case TargetKind::command:
            commandRows(rows);
            break;
        case TargetKind::wheel:
            wheelRows(rows);
            break;
        case TargetKind::shift: {
            TargetRow shift =
                row(TargetRow::Control::picker, TargetField::shiftHolds, "Press", kShiftHelp);
            shift.options = {{"Each press toggles Shift", 0, !mapping_.shiftHolds},
                             {"Shift while held", 1, mapping_.shiftHolds}};
            rows.push_back(std::move(shift));
            break;
        }
        case TargetKind::app:
            rows.push_back(row(TargetRow::Control::appControls, TargetField::none, ""));
            break;
        case TargetKind::obs:
        case TargetKind::midi:
        case TargetKind::daw:
        case TargetKind::live:
        case TargetKind::radioRA2:
        case TargetKind::appLink: {
            TargetRow handOff = row(TargetRow::Control::handOff, TargetField::none, "");
            handOff.kind = mapping_.kind;
            handOff.text = unavailableSentence(mapping_.kind);
            handOff.hasAttention = attention_;
            rows.push_back(std::move(handOff));
            break;
        }
    }
    return rows;
}

std::string TargetRows::unavailableSentence(TargetKind kind) {
    return TargetKindDisplay::label(kind) + " isn't available in this version of Veldrin.";
}

void TargetRows::keyRows(std::vector<TargetRow>& rows) const {
    const std::string id = std::to_string(mapping_.id);
    auto keys = [&](TargetField field, const char* label, const char* suffix, bool ring) {
        TargetRow r = row(TargetRow::Control::keys, field, label);
        r.keyFieldID = id + suffix;
        r.hasAttention = ring;
        rows.push_back(std::move(r));
    };
    if (canTurn_) keys(TargetField::keyTurnRight, "Turn right", ".right", attention_);
    if (canTurn_) keys(TargetField::keyTurnLeft, "Turn left", ".left", false);
    if (canPress_) keys(TargetField::keyPush, "Press", ".push", attention_ && !canTurn_);
    if (canTurn_) {
        TargetRow r = row(TargetRow::Control::sensitivity, TargetField::keyStep, "Sensitivity",
                          kSensitivityHelp);
        r.value = mapping_.keyStep;
        r.text = mapping_.keyStep == 1 ? "Every step"
                                       : "Every " + std::to_string(mapping_.keyStep) + " steps";
        rows.push_back(std::move(r));
    }
}

void TargetRows::shortcutRows(std::vector<TargetRow>& rows) const {
    TargetRow press = row(TargetRow::Control::shortcut, TargetField::parameter, "On press");
    press.placeholder = "Shortcut";
    press.hasAttention = attention_;
    rows.push_back(std::move(press));
    if (canTurn_) {
        TargetRow turn = row(TargetRow::Control::shortcut, TargetField::turnShortcut, "On turn",
                             kOnTurnShortcutHelp);
        turn.placeholder = "None";
        turn.allowsNone = true;
        rows.push_back(std::move(turn));
    }
}

void TargetRows::levelRows(std::vector<TargetRow>& rows) const {
    TargetRow level = row(TargetRow::Control::shortcut, TargetField::statusShortcut,
                          canTurn_ ? "Level from" : "On / off from", kLevelShortcutHelp);
    level.allowsNone = true;
    level.placeholder = mapping_.kind == TargetKind::keyboard ? "None (re-centers)" : "None";
    rows.push_back(std::move(level));
    if (auto refresh = refreshRow()) rows.push_back(std::move(*refresh));
}

std::optional<TargetRow> TargetRows::refreshRow() const {
    if (mapping_.statusShortcut.empty()) return std::nullopt;
    TargetRow r = row(TargetRow::Control::picker, TargetField::statusInterval, "Refresh");
    r.options.push_back({"After turns & presses", 0, mapping_.statusInterval == 0});
    for (double seconds : kRefreshSeconds) {
        r.options.push_back({"Every " + std::to_string(static_cast<int>(seconds)) + " s", seconds,
                             mapping_.statusInterval == seconds});
    }
    return r;
}

void TargetRows::commandRows(std::vector<TargetRow>& rows) const {
    if (canPress_) {
        TargetRow press =
            row(TargetRow::Control::command, TargetField::parameter, "On press", kCommandPressHelp);
        press.placeholder = "e.g. ssh amp 'power on'";
        press.hasAttention = attention_;
        rows.push_back(std::move(press));
    }
    if (canTurn_) {
        TargetRow turn = row(TargetRow::Control::command, TargetField::turnShortcut, "On turn",
                             kCommandTurnHelp);
        turn.placeholder = "None";
        turn.hasAttention = attention_ && !canPress_;
        rows.push_back(std::move(turn));
    }
    TargetRow level = row(TargetRow::Control::command, TargetField::statusShortcut,
                          canTurn_ ? "Level from" : "On / off from",
                          canTurn_ ? kCommandLevelHelp : kCommandOnOffHelp);
    level.placeholder = "None";
    rows.push_back(std::move(level));
    if (auto refresh = refreshRow()) rows.push_back(std::move(*refresh));
}

void TargetRows::uaRows(std::vector<TargetRow>& rows) const {
    TargetRow channel = row(TargetRow::Control::uaChannel, TargetField::parameter, "Channel");
    channel.hasAttention = attention_;
    rows.push_back(std::move(channel));
    if (canTurn_) {
        rows.push_back(
            row(TargetRow::Control::uaControl, TargetField::uaTurn, "Turn", kUATurnHelp));
    }
    if (canPress_) {
        rows.push_back(row(TargetRow::Control::uaControl, TargetField::uaPush,
                           canTurn_ ? "Push" : "Press", kUAPushHelp));
    }
    rows.push_back(row(TargetRow::Control::uaLearn, TargetField::none, ""));
}

void TargetRows::hueRows(std::vector<TargetRow>& rows) const {
    TargetRow light = row(TargetRow::Control::hueResource, TargetField::parameter, "Light");
    light.hasAttention = attention_;
    rows.push_back(std::move(light));
    if (!canTurn_) return;
    std::optional<HueResource> resource;
    for (const HueResource& r : sources_.hue()) {
        if (r.id() == mapping_.parameter) {
            resource = r;
            break;
        }
    }
    if (resource && resource->isOnOffOnly()) {
        TargetRow caption = row(TargetRow::Control::caption, TargetField::none, "");
        caption.text = kHueOnOffOnly;
        rows.push_back(std::move(caption));
        return;
    }
    TargetRow adjusts = row(TargetRow::Control::picker, TargetField::hueControl, "Adjusts",
                            hueHelp(mapping_.hueControl));
    for (HueControl control : allCases<HueControl>()) {
        const bool listed = !resource || !resource->supports ||
                            resource->supports->count(control) > 0 ||
                            control == mapping_.hueControl;
        if (!listed) continue;
        adjusts.options.push_back(
            {std::string(label(control)), place(control), control == mapping_.hueControl});
    }
    rows.push_back(std::move(adjusts));
}

void TargetRows::wheelRows(std::vector<TargetRow>& rows) const {
    TargetRow shows = row(TargetRow::Control::picker, TargetField::wheelSource, "Shows",
                          wheelHelp(mapping_.wheelSource));
    for (WheelSource source : allCases<WheelSource>()) {
        shows.options.push_back(
            {std::string(label(source)), place(source), source == mapping_.wheelSource});
    }
    rows.push_back(std::move(shows));
    TargetRow toggle = row(TargetRow::Control::toggle, TargetField::wheelChoosesOnPause,
                           "Choose when you stop turning", kChoosesOnPauseHelp);
    toggle.isOn = mapping_.wheelChoosesOnPause;
    rows.push_back(std::move(toggle));
    if (mapping_.wheelSource != WheelSource::custom) return;
    for (std::size_t i = 0; i < mapping_.wheelItems.size(); ++i) {
        TargetRow item = row(TargetRow::Control::wheelItem, TargetField::none, "");
        item.index = static_cast<int>(i);
        rows.push_back(std::move(item));
    }
    TargetRow add = row(TargetRow::Control::addWheelItem, TargetField::none, "");
    add.hasAttention = attention_ && mapping_.wheelItems.empty();
    rows.push_back(std::move(add));
}

void TargetRows::setKeys(ControlEngine& engine, std::int64_t id, TargetField field,
                         std::optional<KeyAction> keys) {
    editMapping(engine, id, [&](EncoderMapping& m) {
        if (auto* target = keyField(m, field)) *target = std::move(keys);
    });
}

void TargetRows::stepKeyStep(ControlEngine& engine, std::int64_t id, int delta) {
    editMapping(engine, id, [delta](EncoderMapping& m) {
        m.keyStep = std::clamp<std::int64_t>(m.keyStep + delta, kMinimumKeyStep, kMaximumKeyStep);
    });
}

void TargetRows::setText(ControlEngine& engine, std::int64_t id, TargetField field,
                         const std::string& text) {
    editMapping(engine, id, [&](EncoderMapping& m) {
        if (auto* target = textField(m, field)) *target = text;
    });
}

CapturedField<std::string> TargetRows::capturedText(ControlEngine& engine, std::int64_t id,
                                                    TargetField field) {
    return CapturedField<std::string>(
        CapturedMapping(engine, id),
        [field](const EncoderMapping& m) {
            EncoderMapping copy = m;
            const std::string* text = textField(copy, field);
            return text ? *text : std::string();
        },
        [field](EncoderMapping& m, const std::string& text) {
            if (auto* target = textField(m, field)) *target = text;
        });
}

CapturedField<std::optional<KeyAction>> TargetRows::capturedKeys(ControlEngine& engine,
                                                                 std::int64_t id,
                                                                 TargetField field) {
    return CapturedField<std::optional<KeyAction>>(
        CapturedMapping(engine, id),
        [field](const EncoderMapping& m) {
            EncoderMapping copy = m;
            const std::optional<KeyAction>* keys = keyField(copy, field);
            return keys ? *keys : std::nullopt;
        },
        [field](EncoderMapping& m, const std::optional<KeyAction>& keys) {
            if (auto* target = keyField(m, field)) *target = keys;
        });
}

void TargetRows::choose(ControlEngine& engine, std::int64_t id, TargetField field, double value) {
    editMapping(engine, id, [&](EncoderMapping& m) {
        switch (field) {
            case TargetField::statusInterval:
                m.statusInterval = value;
                break;
            case TargetField::shiftHolds:
                m.shiftHolds = value != 0;
                break;
            case TargetField::hueControl:
                if (auto control = atPlace<HueControl>(value)) m.hueControl = *control;
                break;
            case TargetField::wheelSource:
                if (auto source = atPlace<WheelSource>(value)) m.wheelSource = *source;
                break;
            default:
                break;
        }
    });
}

void TargetRows::setToggle(ControlEngine& engine, std::int64_t id, TargetField field, bool isOn) {
    editMapping(engine, id, [&](EncoderMapping& m) {
        if (field == TargetField::wheelChoosesOnPause) m.wheelChoosesOnPause = isOn;
    });
}

}  // namespace veldrin
