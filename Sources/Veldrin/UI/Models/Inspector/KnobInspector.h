#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "VeldrinCore/Drivers/Twister/TwisterSettings.h"
#include "VeldrinCore/Model/EncoderMapping.h"

namespace veldrin {

class ControlEngine;

// The editor of one control's mapping on one layer: what its sections share. It keeps no copy
// of the mapping: every answer is read from the engine's configuration and state when asked,
// and every edit a section makes is written straight back into the configuration.
class KnobInspector {
  public:
    // The panel: 340 wide, a rounded background with a faint border drawn inside its edge.
    static constexpr double kWidth = 340;
    static constexpr double kCornerRadius = 12;
    static constexpr double kBorderWidth = 1;
    static constexpr double kBorderOpacity = 0.12;
    // The column of header, form and footer: 6 apart, padded 16 at the sides, 14 at the top
    // and 12 at the bottom. The form reaches 20 beyond the side padding, so that its sections
    // use the panel's whole width.
    static constexpr double kSpacing = 6;
    static constexpr double kSidePadding = 16;
    static constexpr double kTopPadding = 14;
    static constexpr double kBottomPadding = 12;
    static constexpr double kFormOutset = 20;

    // `id` is the edited layer id; `attentionSlot` the layer id the window flagged, if any.
    KnobInspector(const ControlEngine& engine, std::int64_t id,
                  std::optional<int> attentionSlot = std::nullopt);

    const ControlEngine& engine() const { return engine_; }
    std::int64_t id() const { return id_; }
    std::int64_t slot() const { return id_ % 256; }
    bool editsShiftLayer() const { return id_ > 255; }

    // The edited mapping as the configuration holds it now (on the Shift layer with the main
    // layer's MIDI numbers, push mode and ring style).
    EncoderMapping mapping() const;
    // The control's main-layer mapping, whichever layer is edited.
    EncoderMapping mainMapping() const;

    // The other main-layer mappings whose MIDI numbers clash with this control's, and whether
    // the clash is worth a warning: only an assigned or a locked control sends or reserves
    // its numbers.
    std::vector<EncoderMapping> conflicts() const;
    bool hasConflict() const;

    // The window has just flagged this very layer id.
    bool needsAttention() const;

    // The Twister's own record of this knob, once its settings were read (on the Shift layer
    // the record of the same knob).
    std::optional<TwisterSettings::Knob> hardware() const;

    // The press section's title when the section is shown: an unlocked control that can be
    // pressed, on a controller whose presses have a name.
    std::optional<std::string> pressSectionTitle() const;
    // The Twister section: on the main layer of a Midi Fighter Twister.
    bool showsTwisterSection() const;

  private:
    const ControlEngine& engine_;
    std::int64_t id_;
    std::optional<int> attentionSlot_;
};

}  // namespace veldrin
