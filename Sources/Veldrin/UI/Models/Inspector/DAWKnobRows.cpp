#include "Veldrin/UI/Models/Inspector/DAWKnobRows.h"

#include <utility>

#include "VeldrinCore/Engine/ControlEngine.h"

namespace veldrin {

DAWKnobRows::DAWKnobRows(KnobRowsContext context, Emulation emulation)
    : context_(std::move(context)), emulation_(std::move(emulation)) {}

std::vector<KnobRow> DAWKnobRows::rows() const {
    std::vector<KnobRow> rows;
    if (!emulation_.isOnline) {
        rows.push_back(KnobRows::warning(kNotConnected, kSetup, ControlPage::daw));
    }
    if (showsTrack()) rows.push_back(trackRow());
    if (context_.canTurn) rows.push_back(turnRow());
    if (context_.canPress) rows.push_back(pressRow());
    return rows;
}

bool DAWKnobRows::showsTrack() const {
    const EncoderMapping& m = context_.mapping;
    if (!isGlobal(m.dawPush)) return true;
    return context_.canTurn && m.dawTurn != DAWTurn::none;
}

KnobRow DAWKnobRows::trackRow() const {
    const std::int64_t stored = context_.mapping.dawStrip;
    std::vector<MenuEntry> entries;
    for (std::int64_t track : KnobRows::numbersOffered(emulation_.trackCount, stored)) {
        const std::string name = emulation_.name ? emulation_.name(track) : std::string();
        const std::string title = name.empty() ? "Track " + std::to_string(track)
                                               : std::to_string(track) + ": " + menuLiteral(name);
        entries.push_back(MenuEntry::toggle(
            title, track == stored,
            context_.writing([track](EncoderMapping& m) { m.dawStrip = track; })));
    }
    return KnobRows::menu("track", "Track", std::move(entries), trackHelp());
}

std::string DAWKnobRows::trackHelp() const {
    return "One of the " + std::to_string(emulation_.trackCount) +
           " tracks the DAW shows its Mackie Control" +
           (emulation_.extenderCount > 0 ? " and extenders" : "") +
           "; the bank buttons (in Settings, or a knob's) move them along";
}

KnobRow DAWKnobRows::turnRow() const {
    std::vector<MenuEntry> entries;
    for (DAWTurn turn : allCases<DAWTurn>()) {
        entries.push_back(MenuEntry::toggle(std::string(label(turn)),
                                            turn == context_.mapping.dawTurn,
                                            [engine = context_.engine, id = context_.id, turn] {
                                                if (engine) setTurn(*engine, id, turn);
                                            }));
    }
    return KnobRows::menu("turn", "Turn", std::move(entries));
}

KnobRow DAWKnobRows::pressRow() const {
    // Presses on the track, then the three kinds of main-unit buttons, each kind apart.
    const std::vector<std::function<bool(DAWPush)>> groups{
        [](DAWPush p) { return !isGlobal(p); }, [](DAWPush p) { return navigates(p); },
        [](DAWPush p) { return setsMode(p); }, [](DAWPush p) { return isCursor(p); }};
    std::vector<MenuEntry> entries;
    for (const auto& inGroup : groups) {
        if (!entries.empty()) entries.push_back(MenuEntry::separator());
        for (DAWPush push : allCases<DAWPush>()) {
            if (!inGroup(push)) continue;
            entries.push_back(MenuEntry::toggle(
                std::string(label(push)), push == context_.mapping.dawPush,
                context_.writing([push](EncoderMapping& m) { m.dawPush = push; })));
        }
    }
    return KnobRows::menu("press", "Press", std::move(entries), kPressHelp);
}

void DAWKnobRows::setTurn(ControlEngine& engine, std::int64_t id, DAWTurn turn) {
    editMapping(engine, id, [turn](EncoderMapping& m) {
        if (turn == DAWTurn::pan && m.dawTurn != DAWTurn::pan && m.dawPush == DAWPush::mute) {
            m.dawPush = DAWPush::vpotPress;
        }
        m.dawTurn = turn;
    });
}

}  // namespace veldrin
