#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "VeldrinCore/Model/TargetKind.h"
#include "VeldrinCore/Model/TargetOptions.h"

namespace veldrin {

class ControlEngine;
class KeyValueStore;
class KnobInspector;

// The inspector's "Control" section: the menu choosing what the control drives (the target
// rows under it belong to each kind), the keyboard's pan display choice, and a footer with the
// target's status. A locked control shows only a note that it is reserved.
class ControlSection {
  public:
    static constexpr const char* kTitle = "Control";
    static constexpr const char* kMenuLabel = "Controls";
    static constexpr const char* kPanDisplayLabel = "Pan display";
    static constexpr const char* kPanDisplayHelp =
        "What the keyboard's pan display shows for this knob, and what its knobs turn in Pan "
        "mode (Shift + 4D up). Automatic: the Shift layer if the knob has one, else the UA "
        "Console channel's pan.";

    // `hiddenValue` is the stored "targets.hidden"; `defaults` is read for
    // "showInDevelopment".
    ControlSection(const KnobInspector& inspector, const KeyValueStore& defaults,
                   std::optional<std::string> hiddenValue);

    struct LockedNote {
        std::string text;
        std::string symbol;
        std::string help;
    };
    // The note that replaces the section's content while the control is locked.
    std::optional<LockedNote> lockedNote() const;

    struct KindEntry {
        TargetKind kind;
        std::string title;
        bool isCurrent = false;
        bool isEnabled = true;  // false for a kind this system can't run
        std::string help;       // why it is disabled; empty for an enabled entry
        bool operator==(const KindEntry&) const = default;
    };
    // The "Controls" menu, in kind order; empty while the control is locked.
    std::vector<KindEntry> targetMenu() const;
    // A kind's text in the menu of this control.
    static std::string targetLabel(TargetKind kind, bool isPad, bool isShiftLayer);

    struct PanEntry {
        PanDisplay value;
        std::string title;
        bool isCurrent = false;
        bool operator==(const PanEntry&) const = default;
    };
    // The pan display menu: on the main layer of an assigned, unlocked control of a keyboard
    // with a second display.
    std::optional<std::vector<PanEntry>> panDisplayMenu() const;

    struct StatusLine {
        std::string text;
        bool isError = false;
        std::string symbol;  // the warning triangle for an error, else the info symbol
    };
    std::optional<StatusLine> statusLine() const;
    // On an empty Shift layer: how to give the control a second setup.
    std::optional<std::string> shiftHint() const;

    // Choosing a kind writes only the kind; the engine clears what the earlier kind left.
    static void chooseKind(ControlEngine& engine, std::int64_t id, TargetKind kind);
    static void choosePanDisplay(ControlEngine& engine, std::int64_t id, PanDisplay display);

  private:
    const KnobInspector& inspector_;
    const KeyValueStore& defaults_;
    std::optional<std::string> hiddenValue_;
};

}  // namespace veldrin
