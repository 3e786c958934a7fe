#include "Veldrin/UI/Models/Sharing/ExportOptionsModel.h"

#include <algorithm>
#include <utility>

#include "VeldrinCore/Sharing/SharedFile.h"

namespace veldrin {
namespace {

// Every action a control performs: its press, long press, double press and wheel items.
std::vector<const GestureAction*> actionsOf(const EncoderMapping& mapping) {
    std::vector<const GestureAction*> all{&mapping.pressAction, &mapping.longPress,
                                          &mapping.doublePress};
    for (const GestureAction& item : mapping.wheelItems) all.push_back(&item);
    return all;
}

template <typename Action>
bool performs(const EncoderMapping& mapping) {
    const auto actions = actionsOf(mapping);
    return std::any_of(actions.begin(), actions.end(), [](const GestureAction* action) {
        return std::holds_alternative<Action>(action->value);
    });
}

bool namesOBSThings(const EncoderMapping& mapping) {
    return mapping.kind == TargetKind::obs || mapping.wheelSource == WheelSource::obsScenes ||
           performs<GestureAction::ObsScene>(mapping);
}

// A command control's press, turn and status commands, and every command action.
bool runsShellCommands(const EncoderMapping& mapping) {
    const bool commandControl = mapping.kind == TargetKind::command &&
                                (!mapping.parameter.empty() || !mapping.turnShortcut.empty() ||
                                 !mapping.statusShortcut.empty());
    return commandControl || performs<GestureAction::RunCommand>(mapping);
}

}  // namespace

ExportOptionsModel::ExportOptionsModel(const SharedFile& file, SharedImportReview review)
    : review_(std::move(review)) {
    if (!file.controls) return;
    for (const SharedControl& control : *file.controls) {
        const EncoderMapping& mapping = control.mapping;
        usesHue_ = usesHue_ || mapping.kind == TargetKind::hueLight;
        usesOBS_ = usesOBS_ || namesOBSThings(mapping);
        usesCommands_ = usesCommands_ || runsShellCommands(mapping);
    }
}

std::vector<ExportOptionsModel::Toggle> ExportOptionsModel::toggles() const {
    std::vector<Toggle> list;
    if (usesHue_) list.push_back({Choice::genericHue, kGenericHue, options_.genericHue});
    if (usesOBS_) list.push_back({Choice::genericOBS, kGenericOBS, options_.genericOBS});
    if (usesCommands_) {
        list.push_back({Choice::leaveOutCommands, kLeaveOutCommands, options_.leaveOutCommands});
    }
    return list;
}

void ExportOptionsModel::set(Choice choice, bool isOn) {
    switch (choice) {
        case Choice::genericHue:
            options_.genericHue = isOn;
            return;
        case Choice::genericOBS:
            options_.genericOBS = isOn;
            return;
        case Choice::leaveOutCommands:
            options_.leaveOutCommands = isOn;
            return;
    }
}

std::vector<std::string> ExportOptionsModel::sharedLines() const {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < review_.runs.size(); ++i) {
        if (options_.leaveOutCommands && review_.runsCommand(i)) continue;
        lines.push_back(review_.runs[i]);
    }
    return lines;
}

}  // namespace veldrin
