#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace veldrin {

// One row of a menu the app builds from a model: a button or check-marked toggle, a separator,
// a section title or a submenu. Titles are ready to show: outside names (controllers, setups,
// scenes, banks) in the titles of buttons, toggles and submenus already have each "&" doubled,
// so a menu never takes one for a keyboard mnemonic; section titles are drawn as they stand
// and keep their text unchanged. A toggle takes its mark only from the model; choosing it,
// marked or not, runs `action` once.
struct MenuEntry {
    enum class Kind { action, separator, section, submenu };

    Kind kind = Kind::action;
    std::string title;
    std::string toolTip;  // the help text, empty for none
    bool isEnabled = true;
    bool isCheckable = false;
    bool isChecked = false;
    std::vector<MenuEntry> submenu;
    std::function<void()> action;  // none: choosing it does nothing

    static MenuEntry button(std::string title, std::function<void()> action);
    static MenuEntry toggle(std::string title, bool isChecked, std::function<void()> action);
    static MenuEntry separator();
    static MenuEntry section(std::string title);
    static MenuEntry menu(std::string title, std::vector<MenuEntry> entries);
    // A submenu drawn with a check mark when `isChecked`.
    static MenuEntry checkedMenu(std::string title, bool isChecked, std::vector<MenuEntry> entries);

    MenuEntry&& withToolTip(std::string text) &&;
    MenuEntry&& enabled(bool isEnabled) &&;

    // Everything but the action.
    friend bool operator==(const MenuEntry& a, const MenuEntry& b);
};

// `text` to be shown as it stands in a menu entry or button label: every "&" doubled.
std::string menuLiteral(std::string_view text);

}  // namespace veldrin
