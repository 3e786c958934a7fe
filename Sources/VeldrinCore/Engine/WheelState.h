#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "VeldrinCore/Foundation/EnumTable.h"
#include "VeldrinCore/Model/GestureAction.h"

namespace veldrin {

// What an item of the app ring does to its app.
enum class WheelAppAction { show, hide, quit, back };

template <>
struct EnumTable<WheelAppAction> {
    using A = WheelAppAction;
    static constexpr std::array<EnumEntry<WheelAppAction>, 4> entries{{
        {A::show, "show", "Show"},
        {A::hide, "hide", "Hide"},
        {A::quit, "quit", "Quit"},
        {A::back, "back", "Back"},
    }};
};
static_assert(isInDeclarationOrder<WheelAppAction>());

// The open choice wheel or app ring of one engine, as the on-screen wheel draws it. Times are
// the engine clock's monotonic seconds.
struct WheelState {
    using AppAction = WheelAppAction;

    struct Item {
        std::optional<GestureAction> action;  // none: a placeholder or an app-ring item
        std::string title;
        std::string icon;  // a symbol name, or "app:" + an application id for its icon
        bool isCurrent = false;
        std::optional<AppAction> appAction;  // set only on app-ring items

        // The application an item of a list opens: present only for an `openApp` item with
        // a non-empty id.
        std::optional<std::string> appBundleID() const;

        bool operator==(const Item&) const = default;
    };

    int slot = 0;  // layer id of the wheel's control
    std::vector<Item> items;
    int selected = 0;                // always an index of `items`
    std::optional<std::string> app;  // the app of a shown app ring
    std::string appName;             // that app's title in the list; empty for a list
    bool isHeld = false;
    std::optional<double> choosesAt;  // when a pause chooses; none: the pause only closes
    double chooseDelay = 0;
    std::optional<double> opensAppAt;  // when the held press opens the app ring

    // The selected item; none only for a state whose selection lies outside its items.
    const Item* selectedItem() const;

    bool operator==(const WheelState&) const = default;
};

}  // namespace veldrin
