#include "Veldrin/UI/Models/Common/MenuEntry.h"

#include <utility>

namespace veldrin {

MenuEntry MenuEntry::button(std::string title, std::function<void()> action) {
    MenuEntry entry;
    entry.title = std::move(title);
    entry.action = std::move(action);
    return entry;
}

MenuEntry MenuEntry::toggle(std::string title, bool isChecked, std::function<void()> action) {
    MenuEntry entry = button(std::move(title), std::move(action));
    entry.isCheckable = true;
    entry.isChecked = isChecked;
    return entry;
}

MenuEntry MenuEntry::separator() {
    MenuEntry entry;
    entry.kind = Kind::separator;
    return entry;
}

MenuEntry MenuEntry::section(std::string title) {
    MenuEntry entry;
    entry.kind = Kind::section;
    entry.title = std::move(title);
    return entry;
}

MenuEntry MenuEntry::menu(std::string title, std::vector<MenuEntry> entries) {
    MenuEntry entry;
    entry.kind = Kind::submenu;
    entry.title = std::move(title);
    entry.submenu = std::move(entries);
    return entry;
}

MenuEntry MenuEntry::checkedMenu(std::string title, bool isChecked,
                                 std::vector<MenuEntry> entries) {
    MenuEntry entry = menu(std::move(title), std::move(entries));
    entry.isCheckable = true;
    entry.isChecked = isChecked;
    return entry;
}

MenuEntry&& MenuEntry::withToolTip(std::string text) && {
    toolTip = std::move(text);
    return std::move(*this);
}

MenuEntry&& MenuEntry::enabled(bool enabledNow) && {
    isEnabled = enabledNow;
    return std::move(*this);
}

bool operator==(const MenuEntry& a, const MenuEntry& b) {
    return a.kind == b.kind && a.title == b.title && a.toolTip == b.toolTip &&
           a.isEnabled == b.isEnabled && a.isCheckable == b.isCheckable &&
           a.isChecked == b.isChecked && a.submenu == b.submenu;
}

std::string menuLiteral(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        if (c == '&') result += '&';
        result += c;
    }
    return result;
}

}  // namespace veldrin
