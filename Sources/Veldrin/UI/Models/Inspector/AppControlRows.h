#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "VeldrinCore/Foundation/Uuid.h"
#include "VeldrinCore/Model/TargetOptions.h"

namespace veldrin {

class ControlEngine;
class KnobInspector;

// The rows of a control that drives the app's own functions: what turning opens (a wheel of
// setups or scenes) and, unless a wheel takes the press, what pressing does with the setup,
// scene or bank it names. Each choice writes exactly one field.
class AppControlRows {
  public:
    static constexpr const char* kTurnHelp =
        "A wheel of this controller's setups or scenes: turn to one, stop turning (or press) to "
        "choose it";
    static constexpr const char* kToggleTitle = "Choose when you stop turning";
    static constexpr const char* kToggleHelp =
        "On: the highlighted item is chosen a moment after the knob rests. Off: press to choose.";
    static constexpr const char* kNoSetups = "No setups yet";
    static constexpr const char* kSetupsButton = "Setups…";
    static constexpr const char* kNoScenes =
        "No scenes yet: save one from the window's Scenes menu";

    explicit AppControlRows(const KnobInspector& inspector);

    struct Choice {
        std::string title;
        std::int64_t value = 0;  // a case's place, a bank index, or a place in `ids`
        bool isCurrent = false;
        bool operator==(const Choice&) const = default;
    };
    struct Row {
        enum class Control { turn, toggle, press, noSetups, setup, noScenes, scene, bank };
        Control control = Control::turn;
        std::string label;
        std::string help;
        std::vector<Choice> options;
        bool isOn = false;
        // The setups or scenes the options stand for, after "Choose…" (none).
        std::vector<Uuid> ids;
        bool operator==(const Row&) const = default;
    };
    std::vector<Row> rows() const;

    static void setTurn(ControlEngine& engine, std::int64_t id, AppTurn turn);
    static void setChoosesOnPause(ControlEngine& engine, std::int64_t id, bool isOn);
    static void setPress(ControlEngine& engine, std::int64_t id, AppPress press);
    static void setSetup(ControlEngine& engine, std::int64_t id, std::optional<Uuid> setup);
    static void setScene(ControlEngine& engine, std::int64_t id, std::optional<Uuid> scene);
    static void setBank(ControlEngine& engine, std::int64_t id, std::int64_t bank);
    // The entry `index` of a row's options, written into its field.
    static void choose(ControlEngine& engine, std::int64_t id, const Row& row, std::size_t index);

  private:
    const KnobInspector& inspector_;
};

}  // namespace veldrin
