#include "Veldrin/UI/Models/Inspector/MIDIKnobRows.h"

#include <algorithm>
#include <utility>

namespace veldrin {

namespace {

// A store of one optional number field of the mapping, as it stands when the store runs.
std::function<void(std::int64_t)> storingMIDINumber(
    const KnobRowsContext& context, std::optional<std::int64_t> EncoderMapping::*field) {
    return [engine = context.engine, id = context.id, field](std::int64_t number) {
        if (!engine) return;
        editMapping(*engine, id, [field, number](EncoderMapping& m) { m.*field = number; });
    };
}

}  // namespace

MIDIKnobRows::MIDIKnobRows(KnobRowsContext context) : context_(std::move(context)) {}

std::vector<KnobRow> MIDIKnobRows::rows() const {
    const EncoderMapping& m = context_.mapping;
    std::vector<KnobRow> rows{channelRow()};
    if (context_.canTurn) {
        std::vector<MenuEntry> entries;
        for (MIDITurnMode mode : allCases<MIDITurnMode>()) {
            entries.push_back(MenuEntry::toggle(
                std::string(label(mode)), mode == m.midiTurn,
                context_.writing([mode](EncoderMapping& e) { e.midiTurn = mode; })));
        }
        rows.push_back(KnobRows::menu("turn", "Turn sends", std::move(entries), kTurnHelp));
        if (m.midiTurn != MIDITurnMode::none) {
            rows.push_back(numberField("turnCC", "CC", m.effectiveMIDITurnCC(),
                                       storingMIDINumber(context_, &EncoderMapping::midiTurnCC)));
        }
    }
    if (context_.canPress) {
        std::vector<MenuEntry> entries;
        for (MIDIPushKind kind : allCases<MIDIPushKind>()) {
            entries.push_back(MenuEntry::toggle(
                std::string(label(kind)), kind == m.midiPush,
                context_.writing([kind](EncoderMapping& e) { e.midiPush = kind; })));
        }
        rows.push_back(KnobRows::menu("press", "Press sends", std::move(entries)));
        if (m.midiPush != MIDIPushKind::none) {
            rows.push_back(
                numberField("pushNumber", m.midiPush == MIDIPushKind::note ? "Note" : "CC",
                            m.effectiveMIDIPushNumber(),
                            storingMIDINumber(context_, &EncoderMapping::midiPushNumber)));
            KnobRow toggle;
            toggle.control = KnobRow::Control::toggle;
            toggle.key = "toggles";
            toggle.label = kToggleTitle;
            toggle.help = kToggleHelp;
            toggle.isOn = m.midiPushToggles;
            toggle.setOn = [engine = context_.engine, id = context_.id](bool on) {
                if (engine)
                    editMapping(*engine, id, [on](EncoderMapping& e) { e.midiPushToggles = on; });
            };
            rows.push_back(std::move(toggle));
        }
    }
    return rows;
}

// "1" … "16"; a channel stored outside that range shows as its number with no entry chosen.
KnobRow MIDIKnobRows::channelRow() const {
    const std::int64_t channel = context_.mapping.effectiveMIDIChannel();
    std::vector<MenuEntry> entries;
    for (std::int64_t n = 1; n <= 16; ++n) {
        entries.push_back(
            MenuEntry::toggle(std::to_string(n), n == channel,
                              context_.writing([n](EncoderMapping& m) { m.midiChannel = n; })));
    }
    KnobRow row = KnobRows::menu("channel", "Channel", std::move(entries));
    if (row.value.empty()) row.value = std::to_string(channel);
    return row;
}

KnobRow MIDIKnobRows::numberField(std::string key, std::string title, std::int64_t shown,
                                  std::function<void(std::int64_t)> store) {
    KnobRow row;
    row.control = KnobRow::Control::number;
    row.key = std::move(key);
    row.label = std::move(title);
    row.value = std::to_string(shown);
    row.canStepDown = shown > kLowest;
    row.canStepUp = shown < kHighest;
    row.step = [shown, store = std::move(store)](int delta) {
        if (!store) return;
        store(std::clamp<std::int64_t>(shown + delta, kLowest, kHighest));
    };
    return row;
}

}  // namespace veldrin
