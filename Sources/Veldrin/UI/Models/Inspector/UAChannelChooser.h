#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Veldrin/UI/Models/Common/MenuEntry.h"
#include "Veldrin/UI/Models/Inspector/CapturedMapping.h"

namespace veldrin {

class UAMixerCatalog;
struct UAChannel;

// The chooser of a UA Console target's channel: a pop-up menu of the catalog's channels by
// interface and kind (inputs, aux returns, monitor outputs, inputs hidden in Console), whose
// closed title names the chosen channel. Choosing a channel writes its path and keeps the
// turn and press controls valid for it. Made afresh for every redraw and every opening.
class UAChannelChooser {
  public:
    static constexpr const char* kNothingChosen = "Choose a channel…";
    static constexpr const char* kReload = "Reload from UAD Console";

    UAChannelChooser(UAMixerCatalog& catalog, CapturedMapping mapping);

    // The closed menu's title: the channel's name, or the stored path when the catalog does
    // not know it.
    std::string label() const;
    bool isLoading() const;
    // The catalog's load error, shown only while it knows no channels at all.
    std::optional<std::string> error() const;

    std::vector<MenuEntry> entries() const;
    // One section: its title and a choice per channel; nothing for no channels.
    std::vector<MenuEntry> section(const std::string& title,
                                   const std::vector<const UAChannel*>& channels) const;

    // The chooser came on screen: the catalog loads unless a load succeeded in this run.
    void appear();

    // Makes `path` the mapping's channel in one write: the turn and press controls become the
    // channel's defaults when the channel's kind changes (or the mapping had neither), and
    // each one the channel lacks is replaced by its default. A path the catalog does not know
    // changes only the channel. Works on the mapping as it is when called.
    static void choose(const UAMixerCatalog& catalog, const CapturedMapping& mapping,
                       const std::string& path);

  private:
    std::string parameter() const;

    UAMixerCatalog& catalog_;
    CapturedMapping mapping_;
};

}  // namespace veldrin
