#include "Veldrin/UI/Models/Inspector/RadioRA2KnobRows.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <utility>

namespace veldrin {

namespace {

// The distinct texts, in code-point order.
template <typename Item, typename Key>
std::vector<std::string> ra2SectionsOf(const std::vector<Item>& items, Key key) {
    std::set<std::string> distinct;
    for (const Item& item : items) distinct.insert(key(item));
    return {distinct.begin(), distinct.end()};
}

}  // namespace

RadioRA2KnobRows::RadioRA2KnobRows(KnobRowsContext context, Catalog catalog)
    : context_(std::move(context)), catalog_(std::move(catalog)) {}

std::vector<KnobRow> RadioRA2KnobRows::rows() const {
    std::vector<KnobRow> rows;
    if (!catalog_.state.isConnected()) {
        const bool failed = catalog_.state.kind == RadioRA2::State::Kind::failed;
        rows.push_back(KnobRows::warning(failed ? catalog_.state.message : kConnecting, kSettings,
                                         ControlPage::radioRA2));
    }
    rows.push_back(controlsRow());
    KnobRow chooser = context_.mapping.ra2Button > 0 ? buttonRow() : lightRow();
    chooser.hasAttention = context_.needsAttention && context_.mapping.ra2ID == 0;
    rows.push_back(std::move(chooser));
    return rows;
}

KnobRow RadioRA2KnobRows::controlsRow() const {
    const bool button = context_.mapping.ra2Button > 0;
    auto entry = [&](const char* title, bool value) {
        return MenuEntry::toggle(title, value == button,
                                 [engine = context_.engine, id = context_.id, value] {
                                     if (engine) setDrivesButton(*engine, id, value);
                                 });
    };
    return KnobRows::menu("controls", "Controls",
                          {entry("A light or shade", false), entry("A keypad button", true)});
}

KnobRow RadioRA2KnobRows::lightRow() const {
    const std::int64_t stored = context_.mapping.ra2ID;
    auto entry = [&](std::string title, std::int64_t value) {
        return MenuEntry::toggle(std::move(title), value == stored,
                                 context_.writing([value](EncoderMapping& m) { m.ra2ID = value; }));
    };
    std::vector<MenuEntry> entries{entry(kChoose, 0)};
    for (const std::string& area :
         ra2SectionsOf(catalog_.outputs, [](const RadioRA2::Output& o) { return o.area; })) {
        entries.push_back(MenuEntry::section(area.empty() ? kNoArea : area));
        for (const RadioRA2::Output& output : catalog_.outputs) {
            if (output.area != area) continue;
            const char* suffix = output.isShade()      ? " (shade)"
                                 : output.isSwitched() ? " (switched)"
                                                       : "";
            entries.push_back(entry(menuLiteral(output.name) + suffix, output.id));
        }
    }
    const bool listed = std::any_of(catalog_.outputs.begin(), catalog_.outputs.end(),
                                    [stored](const RadioRA2::Output& o) { return o.id == stored; });
    if (stored >= 1 && !listed)
        entries.push_back(entry("Integration ID " + std::to_string(stored), stored));
    return KnobRows::menu("light", "Light", std::move(entries), kLightHelp);
}

KnobRow RadioRA2KnobRows::buttonRow() const {
    const std::string current =
        std::to_string(context_.mapping.ra2ID) + ":" + std::to_string(context_.mapping.ra2Button);
    auto entry = [&](std::string title, const std::string& value) {
        return MenuEntry::toggle(std::move(title), value == current,
                                 [engine = context_.engine, id = context_.id, value] {
                                     if (engine) chooseButton(*engine, id, value);
                                 });
    };
    std::vector<MenuEntry> entries{entry(kChoose, "0:1")};
    for (const std::string& keypad :
         ra2SectionsOf(catalog_.buttons, [](const RadioRA2::Button& b) { return b.keypad; })) {
        entries.push_back(MenuEntry::section(keypad));
        for (const RadioRA2::Button& button : catalog_.buttons) {
            if (button.keypad == keypad)
                entries.push_back(entry(menuLiteral(button.name), button.id()));
        }
    }
    return KnobRows::menu("button", "Button", std::move(entries), kButtonHelp);
}

void RadioRA2KnobRows::setDrivesButton(ControlEngine& engine, std::int64_t id, bool button) {
    editMapping(engine, id, [button](EncoderMapping& m) {
        if ((m.ra2Button > 0) == button) return;
        m.ra2ID = 0;
        m.ra2Button = button ? 1 : 0;
    });
}

std::optional<std::pair<std::int64_t, std::int64_t>> RadioRA2KnobRows::buttonNumbers(
    const std::string& value) {
    std::vector<std::int64_t> numbers;
    std::size_t start = 0;
    while (start <= value.size()) {
        const std::size_t colon = std::min(value.find(':', start), value.size());
        const std::string_view piece(value.data() + start, colon - start);
        std::int64_t number = 0;
        const auto [end, error] =
            std::from_chars(piece.data(), piece.data() + piece.size(), number);
        if (!piece.empty() && error == std::errc() && end == piece.data() + piece.size()) {
            numbers.push_back(number);
        }
        start = colon + 1;
    }
    if (numbers.size() != 2) return std::nullopt;
    return std::pair{numbers[0], numbers[1]};
}

void RadioRA2KnobRows::chooseButton(ControlEngine& engine, std::int64_t id,
                                    const std::string& value) {
    const auto numbers = buttonNumbers(value);
    if (!numbers) return;
    editMapping(engine, id, [&](EncoderMapping& m) {
        m.ra2ID = numbers->first;
        m.ra2Button = numbers->second;
    });
}

}  // namespace veldrin
