#include "Veldrin/UI/Models/Inspector/LiveKnobRows.h"

#include <algorithm>
#include <utility>

#include "VeldrinCore/Targets/Live/AbletonLive.h"

namespace veldrin {

LiveKnobRows::LiveKnobRows(KnobRowsContext context, const AbletonLive& live)
    : context_(std::move(context)), live_(live) {}

std::vector<KnobRow> LiveKnobRows::rows() const {
    const EncoderMapping& m = context_.mapping;
    const bool turn = context_.canTurn;
    const bool press = context_.canPress;
    std::vector<KnobRow> rows;
    if (!*live_.isConnected) {
        rows.push_back(KnobRows::warning(kNotConnected, kSetup, ControlPage::live));
    }
    if (turn) rows.push_back(turnRow());
    // One stored number serves both the page place and the parameter number; the page row
    // wins when both would show.
    if (turn && m.liveTurn == LiveTurn::bankParameter) {
        rows.push_back(pageParameterRow());
    } else if ((turn && m.liveTurn == LiveTurn::parameter) ||
               (press && m.livePush == LivePush::toggleParameter)) {
        rows.push_back(parameterRow());
    }
    if ((turn && usesTrack(m.liveTurn)) || (press && usesTrack(m.livePush))) {
        rows.push_back(trackRow());
    }
    if (press) rows.push_back(pressRow());
    return rows;
}

KnobRow LiveKnobRows::turnRow() const {
    std::vector<MenuEntry> entries;
    for (LiveTurn turn : allCases<LiveTurn>()) {
        entries.push_back(
            MenuEntry::toggle(std::string(label(turn)), turn == context_.mapping.liveTurn,
                              context_.writing([turn](EncoderMapping& m) { m.liveTurn = turn; })));
    }
    return KnobRows::menu("turn", "Turn", std::move(entries));
}

MenuEntry LiveKnobRows::parameterEntry(std::string title, std::int64_t number) const {
    return MenuEntry::toggle(
        std::move(title), number == context_.mapping.liveParameter,
        context_.writing([number](EncoderMapping& m) { m.liveParameter = number; }));
}

KnobRow LiveKnobRows::pageParameterRow() const {
    const auto& places = *live_.pageParameters;
    std::vector<MenuEntry> entries;
    for (std::int64_t n = 1; n <= kPagePlaces; ++n) {
        const auto at = static_cast<std::size_t>(n - 1);
        const bool named = at < places.size() && places[at].has_value();
        entries.push_back(
            parameterEntry(named ? std::to_string(n) + ": " + menuLiteral(places[at]->name)
                                 : "Parameter " + std::to_string(n),
                           n));
    }
    std::string help = "The parameter's place on the selected device's page";
    const auto& pages = *live_.pageNames;
    const std::int64_t page = *live_.page;
    if (page >= 0 && static_cast<std::size_t>(page) < pages.size()) {
        help += "; now " + pages[static_cast<std::size_t>(page)];
    }
    help += ". Previous / Next Parameter Page presses turn the page.";
    return KnobRows::menu("pageParameter", "Parameter", std::move(entries), std::move(help));
}

KnobRow LiveKnobRows::parameterRow() const {
    const auto& parameters = *live_.parameters;
    const auto reported =
        std::max<std::int64_t>(kFewestParameters, static_cast<std::int64_t>(parameters.size()));
    std::vector<MenuEntry> entries;
    for (std::int64_t n : KnobRows::numbersOffered(reported, context_.mapping.liveParameter)) {
        const auto at = static_cast<std::size_t>(n - 1);
        const bool named = at < parameters.size() && !parameters[at].name.empty();
        entries.push_back(
            parameterEntry(named ? std::to_string(n) + ": " + menuLiteral(parameters[at].name)
                                 : "Parameter " + std::to_string(n),
                           n));
    }
    std::string help =
        "The selected device's parameter by number (a rack's Macro 1 is 1): the knob follows "
        "Live's selection";
    if (!live_.deviceName->empty()) help += "; now " + *live_.deviceName;
    return KnobRows::menu("parameter", "Parameter", std::move(entries), std::move(help));
}

KnobRow LiveKnobRows::trackRow() const {
    const std::int64_t stored = context_.mapping.liveTrack;
    auto entry = [&](std::string title, std::int64_t value) {
        return MenuEntry::toggle(
            std::move(title), value == stored,
            context_.writing([value](EncoderMapping& m) { m.liveTrack = value; }));
    };
    std::vector<MenuEntry> entries{entry("Selected Track", 0), MenuEntry::separator()};
    for (std::int64_t n = 1; n <= kBoxPlaces; ++n) {
        const auto track = live_.track(-n);
        std::string title = "Box " + std::to_string(n);
        if (track && !track->name.empty()) title += " (now " + menuLiteral(track->name) + ")";
        entries.push_back(entry(std::move(title), -n));
    }
    entries.push_back(MenuEntry::separator());
    const auto reported =
        std::max<std::int64_t>(1, static_cast<std::int64_t>(live_.tracks->size()));
    for (std::int64_t n : KnobRows::numbersOffered(reported, stored)) {
        const auto track = live_.track(n);
        entries.push_back(entry(track && !track->name.empty()
                                    ? std::to_string(n) + ": " + menuLiteral(track->name)
                                    : "Track " + std::to_string(n),
                                n));
    }
    return KnobRows::menu("track", "Track", std::move(entries));
}

KnobRow LiveKnobRows::pressRow() const {
    std::vector<MenuEntry> entries;
    for (const bool global : {false, true}) {
        if (global) entries.push_back(MenuEntry::separator());
        for (LivePush push : allCases<LivePush>()) {
            if (isGlobal(push) != global) continue;
            entries.push_back(MenuEntry::toggle(
                std::string(label(push)), push == context_.mapping.livePush,
                context_.writing([push](EncoderMapping& m) { m.livePush = push; })));
        }
    }
    return KnobRows::menu("press", "Press", std::move(entries));
}

}  // namespace veldrin
