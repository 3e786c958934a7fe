#pragma once

#include <optional>
#include <string>
#include <vector>

namespace veldrin {

class KnobIcons;

// The icon menu of a control: "None", then one submenu per offered group of icons. The
// current icon carries the check mark, and so does the title of the group that holds it; an
// icon outside the catalog checks nothing. Choosing an item sets the icon it names.
struct KnobIconMenu {
    static constexpr const char* kCheckSymbol = "checkmark";

    struct Item {
        std::string title;
        std::optional<std::string> icon;  // the knob icon string chosen; none for "None"
        bool isChecked = false;
        bool operator==(const Item&) const = default;
    };
    struct Group {
        std::string title;
        bool holdsCurrent = false;  // its title shows the check symbol
        std::vector<Item> items;
        bool operator==(const Group&) const = default;
    };

    Item none;
    std::vector<Group> groups;

    static KnobIconMenu make(KnobIcons& icons, const std::optional<std::string>& current);
};

}  // namespace veldrin
