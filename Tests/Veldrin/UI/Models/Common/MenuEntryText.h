#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "Veldrin/UI/Models/Common/MenuEntry.h"

namespace veldrin::test {

// A menu as lines a failure message can show: "# Section", "---", "[x] Toggle" / "[ ] Toggle",
// "Button", "(Disabled button)", "> Submenu" with its rows indented by two spaces below ("[x] >
// Submenu" for a marked one).
inline void appendMenuText(const std::vector<MenuEntry>& entries, const std::string& indent,
                           std::vector<std::string>& lines) {
    for (const MenuEntry& entry : entries) {
        switch (entry.kind) {
            case MenuEntry::Kind::separator:
                lines.push_back(indent + "---");
                break;
            case MenuEntry::Kind::section:
                lines.push_back(indent + "# " + entry.title);
                break;
            case MenuEntry::Kind::submenu:
                lines.push_back(indent +
                                (entry.isCheckable ? (entry.isChecked ? "[x] " : "[ ] ") : "") +
                                "> " + entry.title);
                appendMenuText(entry.submenu, indent + "  ", lines);
                break;
            case MenuEntry::Kind::action: {
                std::string line = entry.title;
                if (entry.isCheckable) line = (entry.isChecked ? "[x] " : "[ ] ") + line;
                if (!entry.isEnabled) line = "(" + line + ")";
                lines.push_back(indent + line);
                break;
            }
        }
    }
}

inline std::vector<std::string> menuText(const std::vector<MenuEntry>& entries) {
    std::vector<std::string> lines;
    appendMenuText(entries, "", lines);
    return lines;
}

// The first entry titled `title`, searched through submenus too.
inline const MenuEntry* findEntry(const std::vector<MenuEntry>& entries, const std::string& title) {
    for (const MenuEntry& entry : entries) {
        if (entry.title == title) return &entry;
        if (const MenuEntry* inner = findEntry(entry.submenu, title)) return inner;
    }
    return nullptr;
}

inline const MenuEntry& entryTitled(const std::vector<MenuEntry>& entries,
                                    const std::string& title) {
    const MenuEntry* entry = findEntry(entries, title);
    if (!entry) throw std::runtime_error("no menu entry \"" + title + "\"");
    return *entry;
}

// The rows under section `title`, up to the next section.
inline std::vector<MenuEntry> sectionRows(const std::vector<MenuEntry>& entries,
                                          const std::string& title) {
    std::vector<MenuEntry> rows;
    bool inSection = false;
    for (const MenuEntry& entry : entries) {
        if (entry.kind == MenuEntry::Kind::section) {
            inSection = entry.title == title;
        } else if (inSection) {
            rows.push_back(entry);
        }
    }
    return rows;
}

// Chooses the entry as a user would: runs its action once.
inline void choose(const std::vector<MenuEntry>& entries, const std::string& title) {
    const MenuEntry& entry = entryTitled(entries, title);
    if (entry.action) entry.action();
}

}  // namespace veldrin::test
