#include "Veldrin/UI/Models/Inspector/KnobRow.h"

#include <algorithm>
#include <utility>

#include "Veldrin/UI/Models/Inspector/KnobInspector.h"
#include "VeldrinCore/Engine/ControlEngine.h"

namespace veldrin {

KnobRowsContext KnobRowsContext::of(ControlEngine& engine, const KnobInspector& inspector) {
    KnobRowsContext context;
    context.engine = &engine;
    context.id = inspector.id();
    context.mapping = inspector.mapping();
    const int slot = static_cast<int>(inspector.slot());
    context.canTurn = engine.layout().canTurn(slot);
    context.canPress = engine.layout().canPress(slot);
    context.needsAttention = inspector.needsAttention();
    return context;
}

namespace KnobRows {

std::vector<std::int64_t> numbersOffered(std::int64_t reported, std::int64_t stored) {
    std::int64_t top = std::max<std::int64_t>(reported, 0);
    if (stored <= kLongestRange) top = std::max(top, stored);
    std::vector<std::int64_t> numbers;
    numbers.reserve(static_cast<std::size_t>(top) + 1);
    for (std::int64_t n = 1; n <= top; ++n) numbers.push_back(n);
    if (stored > top) numbers.push_back(stored);
    return numbers;
}

KnobRow warning(std::string text, std::string button, ControlPage page) {
    KnobRow row;
    row.control = KnobRow::Control::warning;
    row.key = "warning";
    row.value = std::move(text);
    row.button = std::move(button);
    row.page = page;
    return row;
}

KnobRow menu(std::string key, std::string label, std::vector<MenuEntry> entries, std::string help) {
    KnobRow row;
    row.control = KnobRow::Control::menu;
    row.key = std::move(key);
    row.label = std::move(label);
    row.help = std::move(help);
    row.value = asShown(chosenTitle(entries));
    row.entries = std::move(entries);
    return row;
}

KnobRow caption(std::string key, std::string text) {
    KnobRow row;
    row.control = KnobRow::Control::caption;
    row.key = std::move(key);
    row.value = std::move(text);
    return row;
}

std::string asShown(const std::string& menuTitle) {
    std::string shown;
    shown.reserve(menuTitle.size());
    for (std::size_t i = 0; i < menuTitle.size(); ++i) {
        shown += menuTitle[i];
        if (menuTitle[i] == '&' && i + 1 < menuTitle.size() && menuTitle[i + 1] == '&') ++i;
    }
    return shown;
}

std::string chosenTitle(const std::vector<MenuEntry>& entries) {
    for (const MenuEntry& entry : entries) {
        if (entry.kind == MenuEntry::Kind::action && entry.isChecked) return entry.title;
        if (entry.kind == MenuEntry::Kind::submenu) {
            std::string inner = chosenTitle(entry.submenu);
            if (!inner.empty()) return inner;
        }
    }
    return {};
}

}  // namespace KnobRows

}  // namespace veldrin
