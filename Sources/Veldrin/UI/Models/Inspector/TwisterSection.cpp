#include "Veldrin/UI/Models/Inspector/TwisterSection.h"

#include "Veldrin/UI/Models/Inspector/KnobInspector.h"
#include "Veldrin/UI/Models/Inspector/MappingEdit.h"
#include "Veldrin/UI/Models/Inspector/NumberField.h"

namespace veldrin {
namespace {

// How many clashing knobs the warning names.
constexpr std::size_t kNamedConflicts = 3;

std::string pushLabel(PushMode mode) {
    return usesNotes(mode) ? "Push note" : "Push CC";
}

}  // namespace

TwisterSection::TwisterSection(const KnobInspector& inspector) : inspector_(inspector) {}

std::optional<TwisterSection::ReadRows> TwisterSection::readRows() const {
    const auto knob = inspector_.hardware();
    if (!knob) return std::nullopt;
    ReadRows rows;
    rows.ring = knob->ringStyle ? std::string(label(*knob->ringStyle)) : "—";
    rows.midi = "Encoder CC " + std::to_string(knob->encoderNumber) + " · " +
                pushLabel(inspector_.mapping().pushMode) + " " + std::to_string(knob->switchNumber);
    rows.midiHelp =
        "The knob's encoder CC and push CC (or note); the LEDs listen on the same "
        "numbers";
    return rows;
}

std::optional<TwisterSection::ManualRows> TwisterSection::manualRows() const {
    if (inspector_.hardware()) return std::nullopt;
    const EncoderMapping mapping = inspector_.mapping();
    ManualRows rows;
    for (RingStyle style : allCases<RingStyle>()) {
        rows.ring.push_back({style, std::string(label(style)), style == mapping.ringStyle});
    }
    rows.ringHelp =
        "How the Twister draws this ring: match the Midi Fighter Utility's Indicator "
        "setting, so the window looks the same";
    rows.useForAll = "Use for All";
    rows.useForAllHelp =
        "Draw every knob's ring this way (the Utility's Indicator setting is "
        "often the same for all)";
    rows.encoderCC = mapping.encoderCC;
    rows.pushCC = mapping.pushCC;
    rows.pushLabel = pushLabel(mapping.pushMode);
    rows.numbersHelp =
        "The knob's encoder CC and push CC (or note). Must match the Midi Fighter "
        "Utility and be unique per knob; the LEDs listen on the same numbers.";
    return rows;
}

std::vector<TwisterSection::FooterLine> TwisterSection::footer() const {
    const ControlEngine& engine = inspector_.engine();
    std::vector<FooterLine> lines;
    for (const TwisterProblem& problem : engine.twisterProblems()) {
        if (problem.slot && *problem.slot == inspector_.slot()) {
            lines.push_back({problem.text, true});
        }
    }
    if (inspector_.hasConflict()) {
        std::string names;
        const auto conflicts = inspector_.conflicts();
        for (std::size_t i = 0; i < conflicts.size() && i < kNamedConflicts; ++i) {
            const std::int64_t slot = conflicts[i].slot();
            names += (i == 0 ? "" : ", ") + engine.config().bankName(AppConfig::bankOfSlot(slot)) +
                     " · Knob " + std::to_string(AppConfig::controlOfSlot(slot) + 1);
        }
        lines.push_back({"Also used by " + names, true});
    }
    if (inspector_.hardware()) {
        lines.push_back({"From the Twister. Change these in the Midi Fighter Utility.", false});
    }
    return lines;
}

void TwisterSection::setRingStyle(ControlEngine& engine, std::int64_t id, RingStyle style) {
    editMapping(engine, id, [style](EncoderMapping& mapping) { mapping.ringStyle = style; });
}

void TwisterSection::setEncoderCC(ControlEngine& engine, std::int64_t id, std::int64_t number) {
    editMapping(engine, id, [number](EncoderMapping& mapping) {
        mapping.encoderCC = NumberField::clamped(number);
    });
}

void TwisterSection::setPushCC(ControlEngine& engine, std::int64_t id, std::int64_t number) {
    editMapping(engine, id, [number](EncoderMapping& mapping) {
        mapping.pushCC = NumberField::clamped(number);
    });
}

void TwisterSection::useRingStyleForAll(ControlEngine& engine, std::int64_t id) {
    const RingStyle style = engine.config().mapping(id).ringStyle;
    AppConfig config = engine.config();
    bool changes = false;
    for (std::int64_t slot = 0; slot < AppConfig::slotCount; ++slot) {
        EncoderMapping mapping = config.mapping(slot);
        if (mapping.ringStyle == style) continue;
        mapping.ringStyle = style;
        config.setMapping(mapping);
        changes = true;
    }
    if (changes) engine.setConfig(std::move(config));
}

}  // namespace veldrin
