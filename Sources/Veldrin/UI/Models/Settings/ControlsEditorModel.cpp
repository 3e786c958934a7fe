#include "Veldrin/UI/Models/Settings/ControlsEditorModel.h"

#include <algorithm>
#include <map>

#include "VeldrinCore/Devices/ControllerLearner.h"
#include "VeldrinCore/Model/AppConfig.h"

namespace veldrin {

namespace {

using LearnedType = DeviceProfile::ControlType;
using LearnedControl = ControllerLearner::Control;

std::optional<int> typeOptionOf(LearnedType type) {
    const auto& options = ControlsEditorModel::kTypeOptions;
    for (std::size_t i = 0; i < options.size(); ++i) {
        if (options[i].type == type) return static_cast<int>(i);
    }
    return std::nullopt;
}

// The tile's second line: the message's kind in short and its number.
std::string tileCaption(const LearnedControl& control) {
    return std::string(control.isNote() ? "N" : "CC") + " " + std::to_string(control.number());
}

}  // namespace

ControlsEditorModel::ControlsEditorModel(ControllerLearner& learner, bool isNew)
    : learner_(learner), isNew_(isNew) {}

std::string_view ControlsEditorModel::symbol(LearnedType type) {
    switch (type) {
        case LearnedType::knob:
            return "dial.low";
        case LearnedType::fader:
        case LearnedType::litFader:
            return "slider.vertical.3";
        case LearnedType::encoder:
        case LearnedType::knobWithRing:
            return "dial.medium";
        case LearnedType::pad:
            return "square.fill";
        case LearnedType::button:
            return "button.horizontal";
    }
    return "dial.medium";
}

std::string ControlsEditorModel::columnsTitle(int columns) {
    return "At most " + std::to_string(columns) + " per row";
}

std::string ControlsEditorModel::addingFooter() {
    return "Touch every control in order, left to right and top to bottom: each new one is "
           "added. Its type is a guess from what it sends. Click one (or touch it) to change it; "
           "drag to move it. Up to " +
           std::to_string(AppConfig::encodersPerBank) + " controls.";
}

ControlsEditorModel::Shown ControlsEditorModel::shown() const {
    const auto& controls = *learner_.controls;
    const std::vector<std::string> labels = learner_.labels();
    std::map<Uuid, std::string> labelOf;
    for (std::size_t i = 0; i < controls.size() && i < labels.size(); ++i) {
        labelOf.emplace(controls[i].id, labels[i]);
    }

    Shown shown;
    shown.showsHint = controls.empty();
    shown.columns = *learner_.columns;
    shown.columnsTitle = columnsTitle(shown.columns);
    shown.footer = isNew_ ? addingFooter() : std::string(kEditingFooter);
    for (const auto& row : learner_.rows()) {
        auto& tiles = shown.rows.emplace_back();
        for (const LearnedControl& control : row) {
            const auto label = labelOf.find(control.id);
            tiles.push_back(Tile{control.id, label == labelOf.end() ? "" : label->second,
                                 std::string(symbol(control.type())), tileCaption(control),
                                 control.message(), learner_.selected.get() == control.id,
                                 learner_.lastTouched.get() == control.id});
        }
    }
    shown.selected = selectedControl(labels);
    return shown;
}

std::optional<ControlsEditorModel::SelectedControl> ControlsEditorModel::selectedControl(
    const std::vector<std::string>& labels) const {
    const auto& selected = learner_.selected.get();
    if (!selected) return std::nullopt;
    const auto& controls = *learner_.controls;
    const auto found =
        std::find_if(controls.begin(), controls.end(),
                     [&](const LearnedControl& control) { return control.id == *selected; });
    if (found == controls.end()) return std::nullopt;
    const LearnedControl& control = *found;
    const auto index = static_cast<std::size_t>(found - controls.begin());

    SelectedControl section;
    section.id = control.id;
    section.index = static_cast<int>(index);
    section.header = index < labels.size() ? labels[index] : "";
    section.sends = control.message();
    section.typeOption = typeOptionOf(control.type());
    section.name = control.label().value_or("");
    section.namePlaceholder = std::string(DeviceProfile::defaultLabel(control.type()));
    section.lightsFollow = control.group.feedback.has_value();
    section.startsRow = control.startsRow;
    section.canMarkRow = index > 0;
    section.canMoveEarlier = index > 0;
    section.canMoveLater = index + 1 < controls.size();
    return section;
}

std::vector<Connection> ControlsEditorModel::observe(const std::function<void()>& handler) const {
    std::vector<Connection> connections;
    auto redraw = [handler](const auto&) { handler(); };
    connections.push_back(learner_.controls.changed.connect(redraw));
    connections.push_back(learner_.selected.changed.connect(redraw));
    connections.push_back(learner_.lastTouched.changed.connect(redraw));
    connections.push_back(learner_.columns.changed.connect(redraw));
    return connections;
}

void ControlsEditorModel::click(const Uuid& id) {
    learner_.selected = id;
}

void ControlsEditorModel::setColumns(int columns) {
    learner_.columns = std::clamp(columns, kLeastColumns, kMostColumns);
}

void ControlsEditorModel::deleteSelected() {
    if (const auto selected = learner_.selected.get()) learner_.remove(*selected);
}

void ControlsEditorModel::setType(int option, const Uuid& id) {
    if (option < 0 || option >= static_cast<int>(kTypeOptions.size())) return;
    learner_.setType(kTypeOptions[static_cast<std::size_t>(option)].type, id);
}

void ControlsEditorModel::setName(const std::string& text, const Uuid& id) {
    learner_.setLabel(text, id);
}

void ControlsEditorModel::setLightsFollow(bool on, const Uuid& id) {
    learner_.setLightsFollow(on, id);
}

void ControlsEditorModel::setStartsRow(bool on, const Uuid& id) {
    learner_.setStartsRow(on, id);
}

void ControlsEditorModel::moveEarlier(const Uuid& id) {
    learner_.moveBy(id, -1);
}

void ControlsEditorModel::moveLater(const Uuid& id) {
    learner_.moveBy(id, 1);
}

void ControlsEditorModel::remove(const Uuid& id) {
    learner_.remove(id);
}

}  // namespace veldrin
