#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "VeldrinCore/Foundation/JsonFwd.h"
#include "VeldrinCore/Foundation/TextEquality.h"
#include "VeldrinCore/Foundation/Uuid.h"
#include "VeldrinCore/Model/KeyAction.h"

namespace veldrin {

// One self-contained thing a control does when pressed, held long, pressed twice or chosen
// on a wheel, with its argument. Payloads hold exactly what was stored: levels are not
// range-checked and texts are not trimmed; the performer decides what they mean.
struct GestureAction {
    struct None {
        friend bool operator==(const None&, const None&) = default;
    };
    struct SetLevel {
        double level;  // 0 = bottom, 1 = top of the control's range
        friend bool operator==(const SetLevel&, const SetLevel&) = default;
    };
    struct StepLevel {
        double step;  // signed, in the same 0…1 units
        friend bool operator==(const StepLevel&, const StepLevel&) = default;
    };
    struct ResetToDefault {
        friend bool operator==(const ResetToDefault&, const ResetToDefault&) = default;
    };
    struct UaToggle {
        std::string control;  // a control name on the mapping's channel, or a full "/…" path
        friend bool operator==(const UaToggle& a, const UaToggle& b) {
            return text::equal(a.control, b.control);
        }
    };
    struct RecallScene {
        Uuid scene;
        friend bool operator==(const RecallScene&, const RecallScene&) = default;
    };
    struct SwitchSetup {
        Uuid setup;
        friend bool operator==(const SwitchSetup&, const SwitchSetup&) = default;
    };
    struct RunShortcut {
        std::string name;
        friend bool operator==(const RunShortcut& a, const RunShortcut& b) {
            return text::equal(a.name, b.name);
        }
    };
    struct PressKeys {
        std::optional<KeyAction> keys;  // absent: presses nothing
        friend bool operator==(const PressKeys&, const PressKeys&) = default;
    };
    struct OpenApp {
        std::string bundleIdentifier;
        friend bool operator==(const OpenApp& a, const OpenApp& b) {
            return text::equal(a.bundleIdentifier, b.bundleIdentifier);
        }
    };
    struct ToggleShift {
        friend bool operator==(const ToggleShift&, const ToggleShift&) = default;
    };
    struct RunCommand {
        std::string command;
        friend bool operator==(const RunCommand& a, const RunCommand& b) {
            return text::equal(a.command, b.command);
        }
    };
    struct SetOutputDevice {
        std::string deviceUID;
        friend bool operator==(const SetOutputDevice& a, const SetOutputDevice& b) {
            return text::equal(a.deviceUID, b.deviceUID);
        }
    };
    struct ObsScene {
        std::string sceneName;
        friend bool operator==(const ObsScene& a, const ObsScene& b) {
            return text::equal(a.sceneName, b.sceneName);
        }
    };

    // The order of the cases is also the order of their JSON case names.
    using Value = std::variant<None, SetLevel, StepLevel, ResetToDefault, UaToggle, RecallScene,
                               SwitchSetup, RunShortcut, PressKeys, OpenApp, ToggleShift,
                               RunCommand, SetOutputDevice, ObsScene>;

    Value value;

    static GestureAction none() { return {None{}}; }
    static GestureAction setLevel(double level) { return {SetLevel{level}}; }
    static GestureAction stepLevel(double step) { return {StepLevel{step}}; }
    static GestureAction resetToDefault() { return {ResetToDefault{}}; }
    static GestureAction uaToggle(std::string control) { return {UaToggle{std::move(control)}}; }
    static GestureAction recallScene(Uuid scene) { return {RecallScene{scene}}; }
    static GestureAction switchSetup(Uuid setup) { return {SwitchSetup{setup}}; }
    static GestureAction runShortcut(std::string name) { return {RunShortcut{std::move(name)}}; }
    static GestureAction pressKeys(std::optional<KeyAction> keys) {
        return {PressKeys{std::move(keys)}};
    }
    static GestureAction openApp(std::string bundleIdentifier) {
        return {OpenApp{std::move(bundleIdentifier)}};
    }
    static GestureAction toggleShift() { return {ToggleShift{}}; }
    static GestureAction runCommand(std::string command) {
        return {RunCommand{std::move(command)}};
    }
    static GestureAction setOutputDevice(std::string deviceUID) {
        return {SetOutputDevice{std::move(deviceUID)}};
    }
    static GestureAction obsScene(std::string sceneName) {
        return {ObsScene{std::move(sceneName)}};
    }

    bool isNone() const { return std::holds_alternative<None>(value); }

    // Same case and equal payloads; doubles compare numerically (0 == -0, NaN equals
    // nothing) and texts as Unicode text (canonically equivalent texts are equal).
    friend bool operator==(const GestureAction&, const GestureAction&) = default;
};

// {"<case>": {}} for a case without payload (and for `pressKeys` without keys), otherwise
// {"<case>": {"_0": payload}}; decoding is strict.
template <>
struct JsonCoding<GestureAction> {
    static Json encode(const GestureAction& action);
    static GestureAction decode(const Json& json, const std::string& path);
};

}  // namespace veldrin

template <>
struct std::hash<veldrin::GestureAction> {
    std::size_t operator()(const veldrin::GestureAction& action) const noexcept;
};
