#include "Veldrin/UI/Models/Settings/EditControllerModel.h"

#include <utility>

#include "VeldrinCore/Devices/ControllerLearner.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Engine/EngineControlMoves.h"

namespace veldrin {

EditControllerModel::EditControllerModel(Services services)
    : engine_(services.engine),
      learner_(std::move(services.learner)),
      show_(std::move(services.show)),
      canRestart_(services.canRestart && services.restart),
      restart_(std::move(services.restart)) {}

EditControllerModel::~EditControllerModel() {
    learner_->stop();
}

EditControllerModel::Shown EditControllerModel::shown() const {
    Shown shown;
    shown.header = "Edit " + engine_.layout().deviceName;
    shown.name = *learner_->name;
    shown.saveTitle = canRestart_ ? kSaveAndRestart : kSave;
    shown.canSave = !learner_->controls->empty();
    return shown;
}

std::vector<Connection> EditControllerModel::observe(const std::function<void()>& handler) const {
    std::vector<Connection> connections;
    auto redraw = [handler](const auto&) { handler(); };
    connections.push_back(learner_->name.changed.connect(redraw));
    connections.push_back(learner_->controls.changed.connect(redraw));
    return connections;
}

// A description saved earlier in this run is the one the mappings follow now, though the
// driver still runs on the one from launch.
void EditControllerModel::pageShown() {
    const auto& moves = engine_.controlMoves();
    if (const auto description = moves.deviceDescription()) {
        const auto& saved = moves.savedDescription();
        learner_->edit(saved ? *saved : description->profile, description->file);
    }
}

void EditControllerModel::pageGone() {
    learner_->stop();
}

void EditControllerModel::setName(const std::string& name) {
    learner_->name = name;
}

void EditControllerModel::cancel() const {
    if (show_) show_(SettingsPage::controller(engine_.layout().shortName));
}

void EditControllerModel::save() {
    if (learner_->controls->empty()) return;
    learner_->saveFile();
    if (learner_->saveError.get()) return;
    engine_.controlMoves().moveControls(learner_->origins());
    // The mappings now stand in the saved order; a second save before the restart, on this
    // page or one opened again, must not move them again.
    engine_.controlMoves().setSavedDescription(learner_->profile());
    learner_->settleOrigins();
    if (canRestart_) restart_();
}

}  // namespace veldrin
