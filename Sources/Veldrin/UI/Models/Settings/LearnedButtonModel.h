#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Model/ShiftButton.h"

namespace veldrin {

class ControlEngine;

// One of the Twister page's learned side buttons, the Shift button or the meter-view button:
// the button learned (or "None"), learning a new one through the engine (the next side-button
// press), clearing it, and how it acts. The engine learns one button at a time; the learned
// button lives in the engine's configuration, so clearing it and choosing a behaviour are
// configuration changes (saved, undoable).
class LearnedButtonModel {
  public:
    enum class Which { shift, meter };

    static constexpr const char* kButtonLabel = "Button";
    static constexpr const char* kButtonHelp =
        "Set a side button to CC Hold or CC Toggle in the Midi Fighter Utility, click Learn, "
        "then press it";
    static constexpr const char* kNone = "None";
    static constexpr const char* kLearn = "Learn\u2026";
    static constexpr const char* kLearnAgain = "Learn Again\u2026";
    static constexpr const char* kClear = "Clear";
    static constexpr const char* kCancel = "Cancel";
    static constexpr const char* kPressButton = "Press a Twister button\u2026";
    static constexpr const char* kBehaviorLabel = "Behavior";
    static constexpr const char* kBehaviorHelp =
        "\u201CEach press toggles\u201D suits a button in CC Hold. \u201CFollows the button\u201D "
        "latches with CC Toggle, and works while held with CC Hold.";

    struct Shown {
        bool isLearning = false;
        std::string value;       // the learned button's label, or "None"
        std::string learnTitle;  // "Learn…" or "Learn Again…"
        bool canClear = false;
        // The learned button's behaviour; none while no button is learned (no picker).
        std::optional<ShiftButton::Behavior> behavior;
        bool operator==(const Shown&) const = default;
    };

    LearnedButtonModel(ControlEngine& engine, Which which);

    // The section's header, footer and the texts of the two behaviours (toggles, follows).
    const char* header() const;
    const char* footer() const;
    std::array<const char*, 2> behaviorTitles() const;

    Shown shown() const;
    // The configuration and the button being learned; the handler redraws.
    [[nodiscard]] std::vector<Connection> observe(const std::function<void()>& handler);

    void learn();
    void cancel();
    void clear();
    void setBehavior(ShiftButton::Behavior behavior);

  private:
    const std::optional<ShiftButton>& button() const;

    ControlEngine& engine_;
    Which which_;
};

}  // namespace veldrin
