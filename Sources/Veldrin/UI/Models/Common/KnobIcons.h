#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veldrin {

class IconAvailability;

// The icons a user can give a control. A knob icon string is a symbol name, or "app:"
// followed by an application's id (the application's own icon).
class KnobIcons {
  public:
    static constexpr std::string_view kAppPrefix = "app:";

    struct Symbol {
        std::string_view symbol;  // a knob icon string
        std::string_view name;    // its display name
        bool operator==(const Symbol&) const = default;
    };
    struct Group {
        std::string name;
        std::vector<Symbol> symbols;
        bool operator==(const Group&) const = default;
    };

    // The fixed catalog: six groups, 89 symbols, every symbol and name unique.
    static const std::vector<Group>& rawGroups();
    // The two fixed application entries: Spotify, then Music.
    static const std::vector<Symbol>& apps();

    // The display name of an icon: the first catalog or application entry with that string
    // (whether the system has it or not); any other string is its own name.
    static std::string name(std::string_view icon);

    // The desktop-file id for an application id: ids of the few applications other platforms
    // name by bundle identifier (in stored icons and the defaults) are translated, every
    // other id is already a desktop-file id.
    static std::string desktopFileID(std::string_view appID);

    // The id after "app:"; none for a symbol name.
    static std::optional<std::string_view> appID(std::string_view icon);

    explicit KnobIcons(const IconAvailability& availability) : availability_(availability) {}

    // The groups the icon menu offers, computed on first use and kept: "Apps" (the installed
    // fixed applications) first, then each catalog group with only the symbols the system
    // has; groups left empty are left out.
    const std::vector<Group>& groups();

  private:
    const IconAvailability& availability_;
    std::optional<std::vector<Group>> groups_;
};

}  // namespace veldrin
