#include "Veldrin/UI/Models/Inspector/AppControlRows.h"

#include "Veldrin/UI/Models/Inspector/KnobInspector.h"
#include "Veldrin/UI/Models/Inspector/MappingEdit.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Engine/EngineScenes.h"
#include "VeldrinCore/Engine/EngineSetups.h"

namespace veldrin {
namespace {

template <typename E>
std::vector<AppControlRows::Choice> caseChoices(E current) {
    std::vector<AppControlRows::Choice> options;
    std::int64_t place = 0;
    for (E value : allCases<E>()) {
        options.push_back({std::string(label(value)), place++, value == current});
    }
    return options;
}

// "Choose…" for none, then one entry per named record.
template <typename Record>
AppControlRows::Row pickerOf(AppControlRows::Row::Control control, const char* label,
                             const std::vector<Record>& records,
                             const std::optional<Uuid>& stored) {
    AppControlRows::Row row;
    row.control = control;
    row.label = label;
    row.options.push_back({"Choose…", 0, !stored});
    std::int64_t place = 1;
    for (const Record& record : records) {
        row.options.push_back({record.name, place++, stored && *stored == record.id});
        row.ids.push_back(record.id);
    }
    return row;
}

using Row = AppControlRows::Row;

Row makeRow(Row::Control control, std::string label, std::string help = {},
            std::vector<AppControlRows::Choice> options = {}, bool isOn = false) {
    Row row;
    row.control = control;
    row.label = std::move(label);
    row.help = std::move(help);
    row.options = std::move(options);
    row.isOn = isOn;
    return row;
}

}  // namespace

AppControlRows::AppControlRows(const KnobInspector& inspector) : inspector_(inspector) {}

std::vector<AppControlRows::Row> AppControlRows::rows() const {
    const EncoderMapping m = inspector_.mapping();
    const ControlEngine& engine = inspector_.engine();
    const int slot = static_cast<int>(inspector_.slot());
    const bool canTurn = engine.layout().canTurn(slot);
    const bool canPress = engine.layout().canPress(slot);
    std::vector<Row> rows;
    if (canTurn)
        rows.push_back(makeRow(Row::Control::turn, "Turn", kTurnHelp, caseChoices(m.appTurn)));
    if (canTurn && m.appTurn != AppTurn::none) {
        rows.push_back(
            makeRow(Row::Control::toggle, kToggleTitle, kToggleHelp, {}, m.wheelChoosesOnPause));
        return rows;
    }
    if (!canPress) return rows;
    rows.push_back(makeRow(Row::Control::press, "Press", "", caseChoices(m.appPress)));
    switch (m.appPress) {
        case AppPress::switchSetup: {
            const auto& setups = *engine.setups().setupList();
            if (setups.empty()) {
                rows.push_back(makeRow(Row::Control::noSetups, kNoSetups));
            } else {
                rows.push_back(pickerOf(Row::Control::setup, "Setup", setups, m.appSetup));
            }
            break;
        }
        case AppPress::recallScene: {
            const auto& scenes = *engine.scenes().snapshots();
            if (scenes.empty()) {
                rows.push_back(makeRow(Row::Control::noScenes, kNoScenes));
            } else {
                rows.push_back(pickerOf(Row::Control::scene, "Scene", scenes, m.appScene));
            }
            break;
        }
        case AppPress::goToBank: {
            Row bank = makeRow(Row::Control::bank, "Bank");
            for (int i = 0; i < engine.layout().bankCount; ++i) {
                bank.options.push_back({engine.config().bankName(i), i, m.appBank == i});
            }
            rows.push_back(std::move(bank));
            break;
        }
        default:
            break;
    }
    return rows;
}

void AppControlRows::setTurn(ControlEngine& engine, std::int64_t id, AppTurn turn) {
    editMapping(engine, id, [turn](EncoderMapping& m) { m.appTurn = turn; });
}

void AppControlRows::setChoosesOnPause(ControlEngine& engine, std::int64_t id, bool isOn) {
    editMapping(engine, id, [isOn](EncoderMapping& m) { m.wheelChoosesOnPause = isOn; });
}

void AppControlRows::setPress(ControlEngine& engine, std::int64_t id, AppPress press) {
    editMapping(engine, id, [press](EncoderMapping& m) { m.appPress = press; });
}

void AppControlRows::setSetup(ControlEngine& engine, std::int64_t id, std::optional<Uuid> setup) {
    editMapping(engine, id, [setup](EncoderMapping& m) { m.appSetup = setup; });
}

void AppControlRows::setScene(ControlEngine& engine, std::int64_t id, std::optional<Uuid> scene) {
    editMapping(engine, id, [scene](EncoderMapping& m) { m.appScene = scene; });
}

void AppControlRows::setBank(ControlEngine& engine, std::int64_t id, std::int64_t bank) {
    editMapping(engine, id, [bank](EncoderMapping& m) { m.appBank = bank; });
}

void AppControlRows::choose(ControlEngine& engine, std::int64_t id, const Row& row,
                            std::size_t index) {
    if (index >= row.options.size()) return;
    const std::int64_t value = row.options[index].value;
    auto recordAt = [&row](std::int64_t place) -> std::optional<Uuid> {
        if (place < 1 || place > static_cast<std::int64_t>(row.ids.size())) return std::nullopt;
        return row.ids[static_cast<std::size_t>(place - 1)];
    };
    switch (row.control) {
        case Row::Control::turn:
            setTurn(engine, id, allCases<AppTurn>().at(static_cast<std::size_t>(value)));
            break;
        case Row::Control::press:
            setPress(engine, id, allCases<AppPress>().at(static_cast<std::size_t>(value)));
            break;
        case Row::Control::setup:
            setSetup(engine, id, recordAt(value));
            break;
        case Row::Control::scene:
            setScene(engine, id, recordAt(value));
            break;
        case Row::Control::bank:
            setBank(engine, id, value);
            break;
        default:
            break;
    }
}

}  // namespace veldrin
