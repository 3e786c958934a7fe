#include "Veldrin/UI/Models/Inspector/UAControlPicker.h"

#include <algorithm>
#include <utility>

#include "VeldrinCore/Targets/UA/UAControlLabel.h"
#include "VeldrinCore/Targets/UA/UAMidiControlImport.h"
#include "VeldrinCore/Targets/UA/UAMixerCatalog.h"

namespace veldrin {
namespace {

// A grouped option's label inside its group's submenu: "Preamp Gain" in "Preamp" is "Gain".
std::string labelInGroup(const std::string& label, const std::string& group) {
    const std::string prefix = group + " ";
    if (label.size() > prefix.size() && label.starts_with(prefix)) {
        return label.substr(prefix.size());
    }
    return label;
}

}  // namespace

UAControlPicker::UAControlPicker(std::string title, CapturedField<std::string> selection,
                                 std::optional<std::vector<UAControl>> options,
                                 std::optional<UAChannel> channel, const UAMixerCatalog& catalog)
    : title_(std::move(title)),
      selection_(std::move(selection)),
      options_(options.value_or(std::vector<UAControl>{})),
      channel_(std::move(channel)),
      catalog_(catalog) {}

std::string UAControlPicker::selection() const {
    return selection_.value().value_or(std::string());
}

bool UAControlPicker::isOffered(const std::string& path) const {
    return std::any_of(options_.begin(), options_.end(),
                       [&](const UAControl& option) { return option.path == path; });
}

std::vector<std::string> UAControlPicker::groups() const {
    std::vector<std::string> result;
    for (const auto& option : options_) {
        if (option.group &&
            std::find(result.begin(), result.end(), *option.group) == result.end()) {
            result.push_back(*option.group);
        }
    }
    return result;
}

std::string UAControlPicker::currentLabel() const {
    const std::string chosen = selection();
    if (chosen.empty()) return kNothing;
    for (const auto& option : options_) {
        if (option.path == chosen) return option.label;
    }
    return fallbackLabel();
}

std::string UAControlPicker::fallbackLabel() const {
    const std::string chosen = selection();
    if (chosen.starts_with('/')) {
        if (const auto split = UAMidiControlImport::split(chosen)) {
            const UAChannel* other = catalog_.channel(split->channel);
            const std::string channelName = other ? other->name : std::string(kOtherChannel);
            return channelName + " · " + UAControlLabel::label(split->control, other);
        }
    }
    return UAControlLabel::label(chosen, channel_ ? &*channel_ : nullptr);
}

MenuEntry UAControlPicker::choice(const std::string& title, const std::string& path) const {
    return MenuEntry::toggle(menuLiteral(title), path == selection(),
                             [field = selection_, path] { field.write(path); });
}

std::vector<MenuEntry> UAControlPicker::entries() const {
    const std::string chosen = selection();
    std::vector<MenuEntry> rows{choice(kNothing, "")};
    for (const auto& option : options_) {
        if (!option.group) rows.push_back(choice(option.label, option.path));
    }
    if (!chosen.empty() && !isOffered(chosen)) rows.push_back(choice(fallbackLabel(), chosen));
    for (const auto& group : groups()) {
        std::vector<MenuEntry> members;
        for (const auto& option : options_) {
            if (option.group == group) {
                members.push_back(choice(labelInGroup(option.label, group), option.path));
            }
        }
        rows.push_back(MenuEntry::menu(menuLiteral(group), std::move(members)));
    }
    return rows;
}

}  // namespace veldrin
