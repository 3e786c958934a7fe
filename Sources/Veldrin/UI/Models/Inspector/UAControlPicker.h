#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Veldrin/UI/Models/Common/MenuEntry.h"
#include "Veldrin/UI/Models/Inspector/CapturedField.h"
#include "VeldrinCore/Targets/UA/UAChannel.h"

namespace veldrin {

class UAMixerCatalog;

// The picker of one UA Console control of a channel, what a knob turns or a press toggles: a
// pop-up menu with "Nothing", the channel's main controls and a submenu per group, which
// still names a chosen control that is not among the options (another channel's switch
// learned from Console, say). Choosing writes one control path into the captured field.
class UAControlPicker {
  public:
    static constexpr const char* kNothing = "Nothing";
    static constexpr const char* kOtherChannel = "Other channel";

    // `options` are the choosable controls of the mapping's channel (none when the caller
    // found no channel); `channel` names controls that are not among them.
    UAControlPicker(std::string title, CapturedField<std::string> selection,
                    std::optional<std::vector<UAControl>> options, std::optional<UAChannel> channel,
                    const UAMixerCatalog& catalog);

    // The row's label.
    const std::string& title() const { return title_; }
    // The options' groups in order of first appearance.
    std::vector<std::string> groups() const;
    // The closed menu's title.
    std::string currentLabel() const;
    // The name of a chosen control that no option has.
    std::string fallbackLabel() const;

    std::vector<MenuEntry> entries() const;

  private:
    std::string selection() const;
    bool isOffered(const std::string& path) const;
    MenuEntry choice(const std::string& title, const std::string& path) const;

    std::string title_;
    CapturedField<std::string> selection_;
    std::vector<UAControl> options_;
    std::optional<UAChannel> channel_;
    const UAMixerCatalog& catalog_;
};

}  // namespace veldrin
