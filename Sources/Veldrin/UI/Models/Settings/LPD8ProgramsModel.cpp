#include "Veldrin/UI/Models/Settings/LPD8ProgramsModel.h"

#include <algorithm>
#include <utility>

namespace veldrin {

LPD8ProgramsModel::LPD8ProgramsModel(std::shared_ptr<LPD8Hardware> hardware)
    : hardware_(std::move(hardware)) {}

LPD8ProgramsModel::ProgramRow LPD8ProgramsModel::programRow(int number,
                                                            const LPD8Hardware::Program* program) {
    ProgramRow row{"Program " + std::to_string(number), kUnknown, Tone::secondary};
    if (!program) return row;
    const std::string channel = "Channel " + std::to_string(program->channel()) + " \u00B7 ";
    const std::vector<int> toggles = program->togglePads();
    if (toggles.empty()) {
        row.value = channel + "pads momentary";
        return row;
    }
    std::string pads;
    for (const int pad : toggles) {
        if (!pads.empty()) pads += ", ";
        pads += std::to_string(pad);
    }
    row.value = channel + (toggles.size() == 1 ? "pad " : "pads ") + pads + " toggle";
    row.tone = Tone::warning;
    return row;
}

LPD8ProgramsModel::Shown LPD8ProgramsModel::shown() const {
    Shown shown;
    const auto& programs = *hardware_->programs;
    bool anyToggle = false;
    for (int number = 1; number <= LPD8Hardware::kProgramCount; ++number) {
        const auto found = programs.find(number);
        const LPD8Hardware::Program* program = found == programs.end() ? nullptr : &found->second;
        if (program && !program->togglePads().empty()) anyToggle = true;
        shown.programs.push_back(programRow(number, program));
    }
    shown.status = *hardware_->status;
    shown.isBusy = *hardware_->isBusy;
    shown.canReadAgain = !shown.isBusy;
    shown.canMakeMomentary = !shown.isBusy && anyToggle;
    return shown;
}

std::vector<Connection> LPD8ProgramsModel::observe(const std::function<void()>& handler) {
    std::vector<Connection> connections;
    connections.push_back(
        hardware_->programs.changed.connect([handler](const auto&) { handler(); }));
    connections.push_back(hardware_->status.changed.connect([handler](const auto&) { handler(); }));
    connections.push_back(hardware_->isBusy.changed.connect([handler](const auto&) { handler(); }));
    return connections;
}

void LPD8ProgramsModel::appeared() {
    if (!hardware_->programs->empty() || *hardware_->isBusy) return;
    hardware_->readAll();
}

void LPD8ProgramsModel::readAgain() {
    if (*hardware_->isBusy) return;
    hardware_->readAll();
}

void LPD8ProgramsModel::makeAllPadsMomentary() {
    if (!shown().canMakeMomentary) return;
    hardware_->makeAllPadsMomentary();
}

}  // namespace veldrin
