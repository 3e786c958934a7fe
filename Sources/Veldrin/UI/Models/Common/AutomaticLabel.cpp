#include "Veldrin/UI/Models/Common/AutomaticLabel.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "Veldrin/UI/Models/Common/TargetKindDisplay.h"
#include "Veldrin/UI/Models/Inspector/UAControlNames.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Engine/EngineScenes.h"
#include "VeldrinCore/Engine/EngineSetups.h"
#include "VeldrinCore/Foundation/Text.h"

namespace veldrin {

namespace {

constexpr std::string_view kJoin = " · ";

std::string joined(std::string_view subject, std::string_view action) {
    std::string text(subject);
    text += kJoin;
    text += action;
    return text;
}

bool isMedia(const std::optional<KeyAction>& action, MediaKey key) {
    return action && action->mediaKey() && *action->mediaKey() == key;
}

bool turnsMedia(const EncoderMapping& mapping, MediaKey right, MediaKey left) {
    return isMedia(mapping.keyTurnRight, right) && isMedia(mapping.keyTurnLeft, left);
}

std::string keyboardLabel(const EncoderMapping& mapping) {
    if (turnsMedia(mapping, MediaKey::volumeUp, MediaKey::volumeDown)) return "Volume";
    if (turnsMedia(mapping, MediaKey::next, MediaKey::previous)) return "Tracks";
    if (turnsMedia(mapping, MediaKey::brightnessUp, MediaKey::brightnessDown)) {
        return "Brightness";
    }
    if (mapping.keyTurnRight && mapping.keyTurnLeft) {
        return mapping.keyTurnRight->label() + " / " + mapping.keyTurnLeft->label();
    }
    if (mapping.keyTurnRight) return mapping.keyTurnRight->label();
    if (mapping.keyTurnLeft) return mapping.keyTurnLeft->label();
    if (mapping.keyPush) return mapping.keyPush->label();
    return "Keyboard";
}

std::string shortcutLabel(const EncoderMapping& mapping) {
    for (const std::string* text :
         {&mapping.parameter, &mapping.turnShortcut, &mapping.statusShortcut}) {
        if (!text->empty()) return *text;
    }
    return "Shortcut";
}

std::string hueLabel(const EncoderMapping& mapping, const LabelSources& sources) {
    const std::string name = sources.hueName(mapping.parameter).value_or("Hue");
    switch (mapping.hueControl) {
        case HueControl::brightness:
            return name;
        case HueControl::color:
            return joined(name, "Color");
        case HueControl::saturation:
            return joined(name, "Saturation");
        case HueControl::temperature:
            return joined(name, "Color temperature");
    }
    return name;
}

std::string wheelLabel(const EncoderMapping& mapping) {
    switch (mapping.wheelSource) {
        case WheelSource::custom:
            if (mapping.wheelItems.empty()) return "Wheel";
            return joined("Wheel", std::to_string(mapping.wheelItems.size()));
        case WheelSource::audioOutputs:
            return "Audio Outputs";
        case WheelSource::runningApps:
            return "Running Apps";
        case WheelSource::appSwitcher:
            return "App Switcher";
        case WheelSource::obsScenes:
            return "OBS Scenes";
        case WheelSource::setups:
            return "Setups";
        case WheelSource::scenes:
            return "Scenes";
    }
    return "Wheel";
}

std::string orDefault(const std::string& text, std::string_view fallback) {
    return text.empty() ? std::string(fallback) : text;
}

std::string obsLabel(const EncoderMapping& mapping) {
    if (mapping.obsTurn == OBSTurn::sceneWheel) return "OBS Scenes";
    if (mapping.obsTurn == OBSTurn::volume && !mapping.obsInput.empty()) return mapping.obsInput;
    switch (mapping.obsPush) {
        case OBSPush::mute:
            return orDefault(mapping.obsInput, "Mute");
        case OBSPush::scene:
            return orDefault(mapping.obsScene, "Scene");
        case OBSPush::sourceVisible:
            return orDefault(mapping.obsItem, "Source");
        case OBSPush::filter:
            return orDefault(mapping.obsItem, "Filter");
        default:
            return std::string(shortLabel(mapping.obsPush));
    }
}

std::string midiLabel(const EncoderMapping& mapping) {
    std::string number;
    if (mapping.midiTurn != MIDITurnMode::none) {
        number = "CC " + std::to_string(mapping.effectiveMIDITurnCC());
    } else {
        number = (mapping.midiPush == MIDIPushKind::note ? "Note " : "CC ") +
                 std::to_string(mapping.effectiveMIDIPushNumber());
    }
    return joined("MIDI Ch " + std::to_string(mapping.effectiveMIDIChannel()), number);
}

std::string appLinkLabel(const EncoderMapping& mapping, const LabelSources& sources) {
    if (auto control = sources.appLinkControlName(mapping.linkApp, mapping.linkControl)) {
        return *control;
    }
    if (!mapping.linkControl.empty()) return mapping.linkControl;
    if (auto app = sources.appLinkAppName(mapping.linkApp)) return *app;
    return "Other Apps";
}

// The Mackie unit (0–3) and strip (0–7) that show a track: tracks are clamped to the 32
// strips of the main unit and its three extenders.
constexpr int kMackieUnits = 4;
std::pair<int, int> mackieStrip(std::int64_t track) {
    const auto clamped = std::clamp<std::int64_t>(track, 1, 8 * kMackieUnits);
    return {static_cast<int>((clamped - 1) / 8), static_cast<int>((clamped - 1) % 8)};
}

// A word is a variable assignment ("LANG=C") when it starts with NAME= .
bool isAssignment(std::string_view word) {
    const auto equals = word.find('=');
    if (equals == std::string_view::npos || equals == 0) return false;
    const auto isNameChar = [](char c, bool first) {
        return c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
               (!first && c >= '0' && c <= '9');
    };
    for (std::size_t i = 0; i < equals; ++i) {
        if (!isNameChar(word[i], i == 0)) return false;
    }
    return true;
}

// The words of a command line as a shell would split them: quotes group, a backslash escapes.
std::vector<std::string> shellWords(std::string_view line) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    char quote = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quote) {
            if (c == quote) {
                quote = 0;
            } else if (c == '\\' && quote == '"' && i + 1 < line.size()) {
                word += line[++i];
            } else {
                word += c;
            }
        } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            if (inWord) words.push_back(std::exchange(word, {}));
            inWord = false;
        } else {
            inWord = true;
            if (c == '\'' || c == '"') {
                quote = c;
            } else if (c == '\\' && i + 1 < line.size()) {
                word += line[++i];
            } else {
                word += c;
            }
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

}  // namespace

std::string commandLabel(const EncoderMapping& mapping) {
    for (const std::string* text :
         {&mapping.parameter, &mapping.turnShortcut, &mapping.statusShortcut}) {
        const std::string command = text::trimmingWhitespace(*text);
        if (command.empty()) continue;
        for (const std::string& word : shellWords(command)) {
            if (isAssignment(word)) continue;
            const auto slash = word.find_last_of('/');
            const std::string program = slash == std::string::npos ? word : word.substr(slash + 1);
            if (program.empty()) break;
            return joined("Command", program);
        }
        return "Command";
    }
    return "Command";
}

std::string uaLabel(const EncoderMapping& mapping, const LabelSources& sources) {
    std::string channel;
    if (auto name = sources.uaChannelName(mapping.parameter)) {
        channel = *name;
    } else if (mapping.parameter.empty()) {
        return "UA Console";
    } else {
        channel = "UA Channel";
    }
    const std::string& control = mapping.uaTurn.empty() ? mapping.uaPush : mapping.uaTurn;
    if (control.empty() || control == "FaderLevelTapered" || control == "CRMonitorLevelTapered") {
        return channel;
    }
    const std::string controlName = sources.uaControlLabel(control, mapping.parameter)
                                        .value_or(UAControlNames::genericLabel(control));
    return joined(channel, controlName);
}

std::string dawLabel(const EncoderMapping& mapping, const LabelSources& sources) {
    if (mapping.dawTurn == DAWTurn::none &&
        (navigates(mapping.dawPush) || setsMode(mapping.dawPush) || isCursor(mapping.dawPush))) {
        return std::string(label(mapping.dawPush));
    }
    const auto [unit, strip] = mackieStrip(mapping.dawStrip);
    std::string track = sources.mackieStripName(unit, strip);
    if (track.empty()) track = "Track " + std::to_string(mapping.dawStrip);
    switch (mapping.dawTurn) {
        case DAWTurn::pan: {
            const auto assignment = sources.mackieAssignment();
            if (!assignment || *assignment == MackieAssignment::pan) return joined(track, "Pan");
            return track;
        }
        case DAWTurn::volume:
            return track;
        case DAWTurn::none:
            if (mapping.dawPush == DAWPush::none) return track;
            return joined(track, label(mapping.dawPush));
    }
    return track;
}

std::string liveLabel(const EncoderMapping& mapping, const LabelSources& sources) {
    const auto trackPart = [&] {
        if (auto name = sources.liveTrackName(mapping.liveTrack)) return *name;
        if (mapping.liveTrack == 0) return std::string("Selected Track");
        if (mapping.liveTrack < 0) return "Box " + std::to_string(-mapping.liveTrack);
        return "Track " + std::to_string(mapping.liveTrack);
    };
    const std::int64_t p = std::max<std::int64_t>(mapping.liveParameter, 1);
    const auto index = static_cast<std::size_t>(p - 1);

    switch (mapping.liveTurn) {
        case LiveTurn::none:
            if (isGlobal(mapping.livePush)) return std::string(label(mapping.livePush));
            if (mapping.livePush == LivePush::none) return "Ableton Live";
            return joined(trackPart(), label(mapping.livePush));
        case LiveTurn::parameter: {
            const auto names = sources.liveParameterNames();
            if (index < names.size()) return names[index];
            return "Parameter " + std::to_string(p);
        }
        case LiveTurn::bankParameter: {
            const auto names = sources.livePageParameterNames();
            if (index < names.size() && names[index]) return *names[index];
            return "Page Parameter " + std::to_string(p);
        }
        case LiveTurn::volume:
            return trackPart();
        case LiveTurn::pan:
            return joined(trackPart(), "Pan");
        case LiveTurn::sendA:
        case LiveTurn::sendB:
        case LiveTurn::sendC:
        case LiveTurn::sendD: {
            const auto n = static_cast<std::size_t>(*send(mapping.liveTurn));
            const auto returns = sources.liveReturnNames();
            if (n < returns.size()) return joined(trackPart(), returns[n]);
            return joined(trackPart(), std::string("Send ") + static_cast<char>('A' + n));
        }
        case LiveTurn::master:
            return "Master";
        case LiveTurn::cue:
            return "Cue";
    }
    return "Ableton Live";
}

std::string radioRA2Label(const EncoderMapping& mapping, const LabelSources& sources) {
    if (mapping.ra2Button >= 1) {
        if (auto button = sources.radioRA2Button(mapping.ra2ID, mapping.ra2Button)) {
            return joined(button->keypad, button->name);
        }
        return "Keypad Button";
    }
    if (auto output = sources.radioRA2Output(mapping.ra2ID)) {
        if (output->area.empty()) return output->name;
        return joined(output->area, output->name);
    }
    if (mapping.ra2ID >= 1) return "RadioRA 2 " + std::to_string(mapping.ra2ID);
    return "RadioRA 2";
}

std::string appLabel(const EncoderMapping& mapping, const ControlEngine* engine) {
    if (mapping.appTurn == AppTurn::setups) return "Setups";
    if (mapping.appTurn == AppTurn::scenes) return "Scenes";
    switch (mapping.appPress) {
        case AppPress::none:
            return "Veldrin";
        case AppPress::switchSetup:
            if (engine && mapping.appSetup) {
                for (const auto& setup : engine->setups().setupList().get()) {
                    if (setup.id == *mapping.appSetup) return "Setup: " + setup.name;
                }
            }
            return "Switch Setup";
        case AppPress::recallScene:
            if (engine && mapping.appScene) {
                for (const auto& scene : engine->scenes().snapshots().get()) {
                    if (scene.id == *mapping.appScene) return "Scene: " + scene.name;
                }
            }
            return "Recall Scene";
        case AppPress::goToBank:
            if (engine) return "Go to " + engine->config().bankName(mapping.appBank);
            return "Go to Bank " + std::to_string(mapping.appBank + 1);
        default:
            return std::string(label(mapping.appPress));
    }
}

std::string automaticLabel(const EncoderMapping& mapping, const LabelSources& sources,
                           const ControlEngine* engine) {
    // The lock is tested first: a locked control has kind none, and must read as reserved,
    // not as free for the taking.
    if (mapping.isLocked) {
        if (mapping.kind == TargetKind::none) return "Reserved";
        return std::string(TargetKindDisplay::shortLabel(mapping.kind));
    }
    switch (mapping.kind) {
        case TargetKind::none:
            return "Unassigned";
        case TargetKind::systemVolume:
        case TargetKind::spotifyVolume:
        case TargetKind::appleMusicVolume:
        case TargetKind::shift:
            return std::string(TargetKindDisplay::shortLabel(mapping.kind));
        case TargetKind::uaConsole:
            return uaLabel(mapping, sources);
        case TargetKind::keyboard:
            return keyboardLabel(mapping);
        case TargetKind::shortcut:
            return shortcutLabel(mapping);
        case TargetKind::command:
            return commandLabel(mapping);
        case TargetKind::hueLight:
            return hueLabel(mapping, sources);
        case TargetKind::wheel:
            return wheelLabel(mapping);
        case TargetKind::obs:
            return obsLabel(mapping);
        case TargetKind::midi:
            return midiLabel(mapping);
        case TargetKind::daw:
            return dawLabel(mapping, sources);
        case TargetKind::live:
            return liveLabel(mapping, sources);
        case TargetKind::radioRA2:
            return radioRA2Label(mapping, sources);
        case TargetKind::app:
            return appLabel(mapping, engine);
        case TargetKind::appLink:
            return appLinkLabel(mapping, sources);
    }
    return "Unassigned";
}

}  // namespace veldrin
