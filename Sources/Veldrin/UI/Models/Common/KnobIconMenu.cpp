#include "Veldrin/UI/Models/Common/KnobIconMenu.h"

#include "Veldrin/UI/Models/Common/KnobIcons.h"

namespace veldrin {

KnobIconMenu KnobIconMenu::make(KnobIcons& icons, const std::optional<std::string>& current) {
    KnobIconMenu menu;
    menu.none = Item{"None", std::nullopt, !current.has_value()};
    for (const KnobIcons::Group& group : icons.groups()) {
        Group offered{group.name, false, {}};
        for (const KnobIcons::Symbol& symbol : group.symbols) {
            const bool isCurrent = current && *current == symbol.symbol;
            offered.holdsCurrent = offered.holdsCurrent || isCurrent;
            offered.items.push_back(
                Item{std::string(symbol.name), std::string(symbol.symbol), isCurrent});
        }
        menu.groups.push_back(std::move(offered));
    }
    return menu;
}

}  // namespace veldrin
