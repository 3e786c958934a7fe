#pragma once

#include <string>
#include <vector>

#include "Veldrin/UI/Models/Common/MenuEntry.h"
#include "Veldrin/UI/Models/Inspector/CapturedField.h"

namespace veldrin {

class ShortcutLibrary;

// The chooser of a shortcut by name: a text field to type the name in, a list button whose
// menu offers the user's shortcuts by folder, and a warning under the field when the library
// has been read and holds no shortcut of that exact name. It only edits the name.
class ShortcutChooser {
  public:
    static constexpr const char* kFieldTitle = "Shortcut";
    static constexpr const char* kMenuHelp = "Choose from your shortcuts";
    static constexpr const char* kWarning = "No shortcut with this name";
    static constexpr const char* kNone = "None";
    static constexpr const char* kLoading = "Loading…";
    static constexpr const char* kNoShortcuts = "No shortcuts found";
    static constexpr const char* kReload = "Reload Shortcuts";
    static constexpr const char* kReloading = "Reloading…";

    // `name` is the mapping's shortcut name (empty: none); `allowsNone` offers "None".
    ShortcutChooser(ShortcutLibrary& library, CapturedField<std::string> name,
                    std::string placeholder, bool allowsNone);

    std::string name() const;
    const std::string& placeholder() const { return placeholder_; }
    bool showsWarning() const;

    // The list button's menu as the library is now; built at every click.
    std::vector<MenuEntry> menuEntries() const;

    // The chooser came on screen: the library is read unless it was already.
    void appear();
    // Typing in the field: writes the text exactly as typed.
    void type(const std::string& text) const;

  private:
    MenuEntry entry(const std::string& title, const std::string& shortcut,
                    const std::string& current) const;
    std::vector<MenuEntry> libraryEntries(const std::string& current) const;

    ShortcutLibrary& library_;
    CapturedField<std::string> name_;
    std::string placeholder_;
    bool allowsNone_;
};

}  // namespace veldrin
