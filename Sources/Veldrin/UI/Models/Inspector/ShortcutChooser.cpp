#include "Veldrin/UI/Models/Inspector/ShortcutChooser.h"

#include <algorithm>
#include <utility>

#include "VeldrinCore/Targets/Local/ShortcutLibrary.h"

namespace veldrin {

ShortcutChooser::ShortcutChooser(ShortcutLibrary& library, CapturedField<std::string> name,
                                 std::string placeholder, bool allowsNone)
    : library_(library),
      name_(std::move(name)),
      placeholder_(std::move(placeholder)),
      allowsNone_(allowsNone) {}

std::string ShortcutChooser::name() const {
    return name_.value().value_or(std::string());
}

bool ShortcutChooser::showsWarning() const {
    const std::string current = name();
    // Exact names: a shortcut runs only by its name as written, letter case included.
    return *library_.hasLoaded && !current.empty() && !library_.allNames().contains(current);
}

MenuEntry ShortcutChooser::entry(const std::string& title, const std::string& shortcut,
                                 const std::string& current) const {
    return MenuEntry::toggle(menuLiteral(title), shortcut == current,
                             [field = name_, shortcut] { field.write(shortcut); });
}

std::vector<MenuEntry> ShortcutChooser::libraryEntries(const std::string& current) const {
    const auto& unfiled = *library_.unfiled;
    const auto& folders = *library_.folders;
    if (*library_.isLoading && !*library_.hasLoaded) {
        return {MenuEntry::button(kLoading, nullptr).enabled(false)};
    }
    if (unfiled.empty() && folders.empty()) {
        const auto& error = *library_.error;
        return {
            MenuEntry::button(menuLiteral(error ? *error : kNoShortcuts), nullptr).enabled(false)};
    }
    std::vector<MenuEntry> rows;
    for (const auto& shortcut : unfiled) rows.push_back(entry(shortcut, shortcut, current));
    if (!unfiled.empty() && !folders.empty()) rows.push_back(MenuEntry::separator());
    for (const auto& folder : folders) {
        std::vector<MenuEntry> members;
        for (const auto& shortcut : folder.shortcuts) {
            members.push_back(entry(shortcut, shortcut, current));
        }
        const bool holdsCurrent = std::find(folder.shortcuts.begin(), folder.shortcuts.end(),
                                            current) != folder.shortcuts.end();
        rows.push_back(
            MenuEntry::checkedMenu(menuLiteral(folder.name), holdsCurrent, std::move(members)));
    }
    return rows;
}

std::vector<MenuEntry> ShortcutChooser::menuEntries() const {
    const std::string current = name();
    std::vector<MenuEntry> rows;
    if (allowsNone_) {
        rows.push_back(entry(kNone, "", current));
        rows.push_back(MenuEntry::separator());
    }
    for (auto& row : libraryEntries(current)) rows.push_back(std::move(row));
    rows.push_back(MenuEntry::separator());
    if (*library_.isLoading) {
        rows.push_back(MenuEntry::button(kReloading, nullptr).enabled(false));
    } else {
        rows.push_back(MenuEntry::button(kReload, [library = &library_] { library->load(true); }));
    }
    return rows;
}

void ShortcutChooser::appear() {
    library_.load(false);
}

void ShortcutChooser::type(const std::string& text) const {
    name_.write(text);
}

}  // namespace veldrin
