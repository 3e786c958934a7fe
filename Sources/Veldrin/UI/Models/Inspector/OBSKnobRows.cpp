#include "Veldrin/UI/Models/Inspector/OBSKnobRows.h"

#include <algorithm>
#include <utility>

namespace veldrin {

namespace {

const std::vector<std::string>& obsNamesUnder(
    const std::map<std::string, std::vector<std::string>>& lists, const std::string& key) {
    static const std::vector<std::string> none;
    const auto found = lists.find(key);
    return found == lists.end() ? none : found->second;
}

}  // namespace

OBSKnobRows::OBSKnobRows(KnobRowsContext context, Names names)
    : context_(std::move(context)), names_(std::move(names)) {}

bool OBSKnobRows::showsWheel() const {
    return context_.canTurn && context_.mapping.obsTurn == OBSTurn::sceneWheel;
}

bool OBSKnobRows::usesInput() const {
    const EncoderMapping& m = context_.mapping;
    if (context_.canTurn && m.obsTurn == OBSTurn::volume) return true;
    if (showsWheel()) return false;
    return context_.canPress && veldrin::usesInput(m.obsPush);
}

std::vector<KnobRow> OBSKnobRows::rows() const {
    const EncoderMapping& m = context_.mapping;
    std::vector<KnobRow> rows;
    if (!names_.isConnected) {
        rows.push_back(KnobRows::warning(names_.summary, kSettings, ControlPage::obs));
    }
    if (context_.canTurn) rows.push_back(turnRow());
    if (showsWheel()) {
        rows.push_back(toggleRow());
    } else if (context_.canPress) {
        rows.push_back(pressRow());
    }
    if (usesInput()) {
        const bool volumeTurn = context_.canTurn && m.obsTurn == OBSTurn::volume;
        KnobRow input = namePicker(context_, "input",
                                   m.obsPush == OBSPush::filter && !volumeTurn ? "Source" : "Input",
                                   &EncoderMapping::obsInput, names_.inputs);
        input.help = kInputHelp;
        input.hasAttention = context_.needsAttention && m.obsInput.empty();
        rows.push_back(std::move(input));
    }
    if (showsWheel() || !context_.canPress) return rows;
    if (veldrin::usesScene(m.obsPush)) {
        KnobRow scene =
            namePicker(context_, "scene", "Scene", &EncoderMapping::obsScene, names_.scenes);
        scene.hasAttention = context_.needsAttention && m.obsScene.empty();
        rows.push_back(std::move(scene));
    }
    if (m.obsPush == OBSPush::sourceVisible) {
        rows.push_back(namePicker(context_, "source", "Source", &EncoderMapping::obsItem,
                                  obsNamesUnder(names_.sceneItems, m.obsScene)));
    }
    if (m.obsPush == OBSPush::filter) {
        rows.push_back(namePicker(context_, "filter", "Filter", &EncoderMapping::obsItem,
                                  obsNamesUnder(names_.filters, m.obsInput)));
    }
    return rows;
}

KnobRow OBSKnobRows::turnRow() const {
    std::vector<MenuEntry> entries;
    for (OBSTurn turn : allCases<OBSTurn>()) {
        entries.push_back(
            MenuEntry::toggle(std::string(label(turn)), turn == context_.mapping.obsTurn,
                              context_.writing([turn](EncoderMapping& m) { m.obsTurn = turn; })));
    }
    return KnobRows::menu("turn", "Turn", std::move(entries),
                          context_.mapping.obsTurn == OBSTurn::sceneWheel ? kWheelHelp : kTurnHelp);
}

KnobRow OBSKnobRows::toggleRow() const {
    KnobRow row;
    row.control = KnobRow::Control::toggle;
    row.key = "choosesOnPause";
    row.label = kToggleTitle;
    row.help = kToggleHelp;
    row.isOn = context_.mapping.wheelChoosesOnPause;
    row.setOn = [engine = context_.engine, id = context_.id](bool on) {
        if (engine)
            editMapping(*engine, id, [on](EncoderMapping& m) { m.wheelChoosesOnPause = on; });
    };
    return row;
}

KnobRow OBSKnobRows::pressRow() const {
    std::vector<MenuEntry> entries;
    for (OBSPush push : allCases<OBSPush>()) {
        entries.push_back(MenuEntry::toggle(std::string(label(push)),
                                            push == context_.mapping.obsPush,
                                            [engine = context_.engine, id = context_.id, push] {
                                                if (engine) setPress(*engine, id, push);
                                            }));
    }
    return KnobRows::menu("press", "Press", std::move(entries));
}

void OBSKnobRows::setPress(ControlEngine& engine, std::int64_t id, OBSPush push) {
    editMapping(engine, id, [push](EncoderMapping& m) {
        if (m.obsPush != push) m.obsItem.clear();
        m.obsPush = push;
    });
}

KnobRow OBSKnobRows::namePicker(const KnobRowsContext& context, std::string key, std::string title,
                                std::string EncoderMapping::*field,
                                const std::vector<std::string>& options) {
    const std::string& stored = context.mapping.*field;
    auto store = [engine = context.engine, id = context.id, field](const std::string& name) {
        if (engine) editMapping(*engine, id, [&](EncoderMapping& m) { m.*field = name; });
    };
    if (options.empty()) {
        KnobRow row;
        row.control = KnobRow::Control::text;
        row.key = std::move(key) + "Field";
        row.label = std::move(title);
        row.value = stored;
        row.button = kPlaceholder;
        row.setText = store;
        return row;
    }
    std::vector<MenuEntry> entries;
    if (stored.empty()) entries.push_back(MenuEntry::toggle(kChoose, true, [store] { store({}); }));
    for (const std::string& name : options) {
        entries.push_back(
            MenuEntry::toggle(menuLiteral(name), name == stored, [store, name] { store(name); }));
    }
    if (!stored.empty() && std::find(options.begin(), options.end(), stored) == options.end()) {
        entries.push_back(MenuEntry::toggle(menuLiteral(stored) + kNotInOBS, true,
                                            [store, stored] { store(stored); }));
    }
    return KnobRows::menu(std::move(key), std::move(title), std::move(entries));
}

}  // namespace veldrin
